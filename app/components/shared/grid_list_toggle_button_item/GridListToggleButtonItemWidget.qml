import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A round icon over a label naming the form a tap switches to ("Grid" while
// the listing shows as a list, "List" otherwise). A tap asks for a light
// haptic impact and calls `toggle`; the screen flips isListView.
Item {
    id: root

    property bool isListView: false
    property bool compact: false
    // Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight: box and label against each other.
    property int alignment: Qt.AlignHCenter
    property GridListToggleButtonItemModel model: null

    signal toggle()

    readonly property var look: model ? model.look(isListView, compact) : null
    // The label followed directly by "view" ("Gridview", "Listview").
    property bool viewWord: false
    readonly property string label: look ? look.label + (viewWord ? "view" : "") : ""

    implicitWidth: Math.max(box.width, labelText.implicitWidth)
    implicitHeight: box.height + 2 + labelText.implicitHeight

    Component { id: ownModel; GridListToggleButtonItemModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GridListToggleButtonItemModel") || ownModel.createObject(root)

    function alignedX(itemWidth) {
        if (root.alignment & Qt.AlignRight)
            return root.width - itemWidth
        if (root.alignment & Qt.AlignHCenter)
            return (root.width - itemWidth) / 2
        return 0
    }

    Rectangle {
        id: box
        objectName: "gridListToggleBox"
        x: root.alignedX(width)
        width: glyph.width + 2 * (root.look ? root.look.boxPadding : 0)
        height: width
        radius: 30
        color: FFTheme.background1B

        Text {
            id: glyph
            objectName: "gridListToggleIcon"
            anchors.centerIn: parent
            width: root.look ? root.look.iconSize : 0
            height: width
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.look ? root.look.iconText : ""
            font.family: root.look ? root.look.iconFamily : ""
            font.pixelSize: root.look ? root.look.iconSize : 15
            color: "white"
        }
    }

    FFText {
        id: labelText
        objectName: "gridListToggleLabel"
        x: root.alignedX(width)
        y: box.height + 2
        width: Math.min(implicitWidth, root.width)
        maximumLineCount: 1
        elide: Text.ElideRight
        text: root.label
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
            "fontSize": root.look ? root.look.labelSize : 11,
            "fontWeight": 400,
            "color": FFTheme.text84
        })
    }

    FFTapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: {
            HapticFeedback.lightImpact()
            root.toggle()
        }
    }
}
