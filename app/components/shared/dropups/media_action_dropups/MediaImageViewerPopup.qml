import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A sheet's artwork over the whole window, zoomable; its close button or a
// tap on the barrier closes it. The opener parents it to the window's overlay.
Popup {
    id: root

    property string url

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Holds the keys while open: Tab stays on its own controls (the page
    // under it is out of sight), and Escape reaches it.
    focus: true
    background: null

    contentItem: Item {
        Loader {
            anchors.fill: parent
            active: root.opened
            sourceComponent: FFExpandedImageView {
                objectName: "artworkViewer"
                useHeroAnimation: false
                image: Component {
                    Image {
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        source: root.url
                    }
                }
                onCloseRequested: root.close()
            }
        }
    }
}
