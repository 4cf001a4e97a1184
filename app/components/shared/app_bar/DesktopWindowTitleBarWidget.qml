import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Takes no room and draws nothing: the window keeps the system's own title
// bar, with its dragging, buttons and double clicks.
Item {
    id: root

    property DesktopWindowTitleBarModel model: null

    implicitWidth: WindowMetrics.windowSize.width
    implicitHeight: 0

    Component { id: ownModel; DesktopWindowTitleBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "DesktopWindowTitleBarModel") || ownModel.createObject(root)

    Rectangle {
        width: parent.width
        height: 0
        color: "white"
    }
}
