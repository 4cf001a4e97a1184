import QtQuick
import Ondrix

// Takes no room and draws nothing: the window keeps the system's own title
// bar, with its dragging, buttons and double clicks.
Item {
    id: root

    property DesktopWindowTitleBarModel model: null

    implicitWidth: AppState.windowSize.width
    implicitHeight: 0

    Component { id: ownModel; DesktopWindowTitleBarModel {} }
    Component.onCompleted: {
        model = FFModels.providedModel(root, "DesktopWindowTitleBarModel") ?? ownModel.createObject(root)
        model.init(root)
    }
    Component.onDestruction: if (model) model.maybeDispose()

    Rectangle {
        width: parent.width
        height: 0
        color: "white"
    }
}
