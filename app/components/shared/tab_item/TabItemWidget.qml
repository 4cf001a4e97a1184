import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// A selectable chip of a tab row. It does not select itself: a tap asks for a
// light haptic impact and calls `tap`; the row sets isSelected.
Item {
    id: root

    property string title
    property bool isSelected: false

    signal tap()

    // The title's text, for the guided tour to point at.
    readonly property Item titleKey: titleText
    property TabItemModel model: null
    readonly property real sidePadding: GlobalConstants.isLargeScreen ? 30 : 20

    implicitWidth: titleText.implicitWidth + 2 * sidePadding
    implicitHeight: titleText.implicitHeight + 20

    Component { id: ownModel; TabItemModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "TabItemModel") || ownModel.createObject(root)

    Rectangle {
        anchors.fill: parent
        radius: 32
        color: root.isSelected ? "white" : FFTheme.inputFieldBackground

        FFText {
            id: titleText
            anchors.centerIn: parent
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 15,
                "fontWeight": 300,
                "color": root.isSelected ? FFTheme.primaryButtonText : "white"
            })
            text: root.title
        }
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
