import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The frame of the kit's sheets: the full window width (a side sheet holds it
// to its own), at the bottom centre of the panel; a 0xFF111111 box with a
// 1-pixel border in the theme's dropupBackground and rounded top corners; the
// dismiss handle first, then the content, which scrolls when it does not fit.
Item {
    id: root

    // The content, stacked top to bottom.
    default property alias content: body.data
    // Kept in view under the scrolling content (a sheet's main action).
    property alias footer: foot.data
    property var dismissIconClickCallback: null
    property real padding: 20
    property real contentSpacing: 0
    property color backgroundColor: FFTheme.primaryBackground
    // The box's corners; a sheet shown at a window edge may round others.
    property var radii: ({ "topLeft": 32, "topRight": 32 })
    // A tap on the sheet outside its controls takes the focus off its fields.
    property bool tapTakesFocus: false

    readonly property alias dismissHandle: handle
    readonly property alias flickable: flick
    readonly property alias contentColumn: body

    // Takes the focus off the sheet's fields, keeping it in the sheet.
    function unfocusFields() { focusSink.forceActiveFocus() }

    anchors.fill: parent

    // Where the focus goes on such a tap: inside the sheet, so its keys still work.
    Item { id: focusSink; objectName: "sheetFocusSink"; width: 0; height: 0 }

    Item {
        id: box
        objectName: "sheetFrameBox"
        width: Math.min(root.width, WindowMetrics.windowSize.width > 0 ? WindowMetrics.windowSize.width : root.width)
        height: root.height
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter

        FFRoundedBox {
            objectName: "sheetFrameBackground"
            anchors.fill: parent
            color: root.backgroundColor
            radii: root.radii
            borderColor: FFTheme.dropupBackground
            borderWidth: 1
        }
        MouseArea {
            objectName: "sheetFrameTapOutside"
            anchors.fill: parent
            enabled: root.tapTakesFocus
            onClicked: root.unfocusFields()
        }

        DropupDismissWidget {
            id: handle
            x: root.padding
            y: root.padding
            width: box.width - 2 * root.padding
            dismissIconClickCallback: root.dismissIconClickCallback
        }

        Flickable {
            id: flick
            objectName: "sheetFrameContent"
            x: root.padding
            y: handle.y + handle.height + 10
            width: box.width - 2 * root.padding
            height: Math.max(0, box.height - y - root.padding - (foot.implicitHeight > 0 ? foot.implicitHeight + 10 : 0))
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            // Under the content: only a tap no control took reaches it.
            MouseArea {
                objectName: "sheetContentTapOutside"
                z: -1
                width: flick.width
                height: Math.max(flick.height, body.implicitHeight)
                enabled: root.tapTakesFocus
                onClicked: root.unfocusFields()
            }

            Column {
                id: body
                width: flick.width
                spacing: root.contentSpacing
            }
        }

        Column {
            id: foot
            objectName: "sheetFrameFooter"
            x: root.padding
            width: box.width - 2 * root.padding
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.padding
            spacing: root.contentSpacing
        }
    }
}
