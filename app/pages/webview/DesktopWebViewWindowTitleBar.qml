import QtQuick
import Ondrix.WebView

// The title bar of a web-view window: back, forward, reload (stop while the
// page loads) and the window's title.
Rectangle {
    id: root

    required property WebViewWindowController controller

    anchors.fill: parent
    color: controller.backgroundColor

    Row {
        id: buttons
        x: 8
        y: root.controller.titleBarTopPadding
        height: root.controller.titleBarHeight
        spacing: 4

        Repeater {
            model: [
                { "name": "back", "glyph": 0xEA60, "enabled": root.controller.canGoBack },
                { "name": "forward", "glyph": 0xEA6C, "enabled": root.controller.canGoForward },
                { "name": root.controller.isLoading ? "stop" : "reload",
                  "glyph": root.controller.isLoading ? 0xEB99 : 0xF064, "enabled": true }
            ]

            delegate: Item {
                required property var modelData
                objectName: "titleBarButton_" + modelData.name
                width: 32
                height: buttons.height
                opacity: modelData.enabled ? 1 : 0.35

                Text {
                    anchors.centerIn: parent
                    text: String.fromCodePoint(parent.modelData.glyph)
                    font.family: "remixicon"
                    font.pixelSize: 18
                    color: root.controller.textColor
                }

                TapHandler {
                    enabled: parent.modelData.enabled
                    onTapped: {
                        switch (parent.modelData.name) {
                        case "back": root.controller.goBack(); break
                        case "forward": root.controller.goForward(); break
                        case "stop": root.controller.stop(); break
                        default: root.controller.reload()
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "titleBarTitle"
        anchors.left: buttons.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: root.controller.titleBarTopPadding
        height: root.controller.titleBarHeight
        verticalAlignment: Text.AlignVCenter
        text: root.controller.title
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font: root.controller.titleFont
        color: root.controller.textColor
    }
}
