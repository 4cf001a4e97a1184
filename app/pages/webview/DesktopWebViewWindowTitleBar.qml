import QtQuick
import Ondrix.Kit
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
                { "name": "back", "icon": "ri-arrow-left-line", "enabled": root.controller.canGoBack },
                { "name": "forward", "icon": "ri-arrow-right-line", "enabled": root.controller.canGoForward },
                { "name": root.controller.isLoading ? "stop" : "reload",
                  "icon": root.controller.isLoading ? "ri-close-line" : "ri-refresh-line", "enabled": true }
            ]

            delegate: Item {
                id: button
                required property var modelData
                // The repeater puts the buttons into the bar's row.
                readonly property WebViewWindowController controller:
                    ((button.parent?.parent as DesktopWebViewWindowTitleBar)?.controller !== undefined && (button.parent?.parent as DesktopWebViewWindowTitleBar)?.controller !== null) ? (button.parent?.parent as DesktopWebViewWindowTitleBar)?.controller : null
                objectName: "titleBarButton_" + modelData.name
                width: 32
                height: button.parent ? button.parent.height : 0
                opacity: modelData.enabled ? 1 : 0.35

                Text {
                    anchors.centerIn: parent
                    text: Icons.glyph(button.modelData.icon)
                    font.family: Icons.family(button.modelData.icon)
                    font.pixelSize: 18
                    color: (button.controller?.textColor !== undefined && button.controller?.textColor !== null) ? button.controller?.textColor : "transparent"
                }

                TapHandler {
                    enabled: button.modelData.enabled
                    onTapped: {
                        switch (button.modelData.name) {
                        case "back": button.controller?.goBack(); break
                        case "forward": button.controller?.goForward(); break
                        case "stop": button.controller?.stop(); break
                        default: button.controller?.reload()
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
