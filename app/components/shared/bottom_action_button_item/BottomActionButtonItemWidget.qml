import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A rounded box holding `icon` above its label. A tap anywhere on it asks for
// a light haptic impact and calls `tap`.
Item {
    id: root

    property string label
    // Drawn centred in the box.
    property Component icon: null
    property bool compact: false
    property BottomActionButtonItemModel model: null

    signal tap()

    // For the device kind at the time of the build.
    readonly property var sizes: model ? model.sizes(compact) : null

    implicitWidth: Math.max(box.width, labelText.implicitWidth)
    implicitHeight: box.height + (sizes ? sizes.gap : 0) + labelText.implicitHeight

    Component { id: ownModel; BottomActionButtonItemModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "BottomActionButtonItemModel") || ownModel.createObject(root)

    Rectangle {
        id: box
        objectName: "bottomActionButtonBox"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.sizes ? root.sizes.boxWidth : 0
        height: root.sizes ? root.sizes.boxHeight : 0
        radius: 32
        color: FFTheme.background20

        Loader {
            anchors.centerIn: parent
            sourceComponent: root.icon
        }
    }

    FFText {
        id: labelText
        objectName: "bottomActionButtonLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: box.height + (root.sizes ? root.sizes.gap : 0)
        width: Math.min(implicitWidth, root.width)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.label
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
            "fontSize": root.sizes ? root.sizes.labelSize : 14,
            "fontWeight": 300,
            "color": FFTheme.tertiaryLighter
        })
    }

    FFTapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: {
            HapticFeedback.lightImpact()
            root.tap()
        }
    }
}
