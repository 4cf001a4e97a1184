import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The shared back button: a 42 × 42 round box with the back chevron. A tap
// acts at the end of the frame: pressedCallback when given (not awaited),
// otherwise the router's safe pop (the page below, or "/").
Item {
    id: root

    property bool translucent: false
    property var pressedCallback: null
    property BackButtonModel model: null

    readonly property alias box: background

    implicitWidth: 42
    implicitHeight: 42

    Component { id: ownModel; BackButtonModel {} }
    // A bar hands its model down when it completes, which may come after the
    // button: the model is taken once everything here is complete. Without
    // one handed down the button makes its own, which starts and ends with it.
    Component.onCompleted: FFUtil.afterFrame(root, () => root.resolveModel())
    function resolveModel() {
        if (!model)
            model = FFModels.providedModel(root, "BackButtonModel") || ownModel.createObject(root)
    }

    Rectangle {
        id: background
        objectName: "backButtonBox"
        anchors.fill: parent
        radius: Math.min(40, width / 2)
        color: root.translucent ? FFTheme.background20Transparent : FFTheme.background19
    }

    Text {
        objectName: "backButtonGlyph"
        x: 7.5 + (root.width - 7.5 - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        // Material Icons: arrow_back_ios.
        text: Icons.glyph("material-arrow-back-ios")
        font.family: Icons.family("material-arrow-back-ios")
        font.pixelSize: 16
        color: "white"
        textFormat: Text.PlainText
    }

    FFTapArea {
        ringRadius: Math.min(width, height) / 2
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: {
            root.resolveModel()
            root.model.tap(root, root.pressedCallback)
        }
    }
}
