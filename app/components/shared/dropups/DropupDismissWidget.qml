import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The first row of every sheet: on narrow windows a grab bar, and always a
// chevron near the start edge that closes the sheet (pointing right beside a
// side sheet, down over a bottom sheet). With dismissIconClickCallback the
// chevron calls it instead and the sheet stays unless the callback closes it.
Item {
    id: root

    property var dismissIconClickCallback: null
    property DropupDismissModel model: null

    readonly property bool largeScreen: GlobalConstants.isLargeScreen
    readonly property Item grabBar: grab
    readonly property Text chevronItem: chevron

    implicitWidth: WindowMetrics.windowSize.width
    implicitHeight: 26

    Component { id: ownModel; DropupDismissModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "DropupDismissModel") || ownModel.createObject(root)

    Rectangle {
        id: grab
        objectName: "grabBar"
        visible: !root.largeScreen
        anchors.centerIn: parent
        width: WindowMetrics.windowSize.width / 4
        height: 5
        radius: 20
        color: FFTheme.inputFieldBackground
    }

    Text {
        id: chevron
        objectName: "dismissChevron"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        readonly property string icon: root.model ? root.model.chevron(root.largeScreen) : ""
        text: Icons.glyph(icon)
        font.family: Icons.family(icon)
        font.pixelSize: 26
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText

        FFTapArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onActivated: root.model.dismiss(root, root.dismissIconClickCallback)
        }
    }
}
