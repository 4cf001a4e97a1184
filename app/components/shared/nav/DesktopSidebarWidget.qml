import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The navigation column at the left of the shell frame on large windows:
// Home, Discover, Library and Wallet, collapsed to icons or extended with
// labels. On a narrow window it takes no room and shows nothing; its state
// (the marked entry, collapsed or extended) lives on meanwhile.
Item {
    id: root

    readonly property bool shown: GlobalConstants.isLargeScreen
    readonly property alias controller: sidebarController
    readonly property alias model: sidebarModel
    // The column's animated width (without its margins).
    property real barWidth: sidebarController.width

    implicitWidth: shown ? barWidth + (sidebarController.extended ? 10 : 20) : 0
    implicitHeight: shown ? 400 : 0
    visible: shown

    Behavior on barWidth {
        NumberAnimation { duration: sidebarController.toggleDurationMs; easing.type: Easing.InOutQuad }
    }

    DesktopSidebarModel { id: sidebarModel }
    SidebarController { id: sidebarController }

    Rectangle {
        id: column
        objectName: "sidebarColumn"
        x: sidebarController.extended ? 0 : 10
        y: sidebarController.extended ? 0 : 10
        width: root.barWidth
        height: root.height - (sidebarController.extended ? 0 : 20)
        radius: sidebarController.extended ? 0 : 12
        color: FFTheme.primaryBackground
        clip: true

        // Head: the small icon collapsed, the wide logo extended.
        Item {
            id: head
            width: parent.width
            height: sidebarController.extended ? 100 + 32 : 50 + 32

            Image {
                objectName: "sidebarIcon"
                visible: !sidebarController.extended
                x: (parent.width - width) / 2
                y: 16
                width: 50
                height: 50
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio); sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                source: "qrc:/ondrix/images/app_launcher_icon_simple.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            Image {
                objectName: "sidebarLogo"
                visible: sidebarController.extended
                x: 35
                y: 16
                width: 170
                height: 100
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio); sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                source: "qrc:/ondrix/images/ondrixlogo.png"
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                smooth: true
                mipmap: true
            }
        }

        Column {
            id: entries
            anchors.top: head.bottom
            anchors.topMargin: 10
            x: 10
            width: parent.width - 20
            spacing: 10

            Repeater {
                model: sidebarModel.entries

                delegate: Item {
                    id: entry

                    required property int index
                    required property navigationEntryRow modelData
                    // The repeater puts the entries into the column, in the bar.
                    readonly property DesktopSidebarWidget bar: entry.parent?.parent?.parent as DesktopSidebarWidget
                    readonly property SidebarController controller: (entry.bar?.controller !== undefined && entry.bar?.controller !== null) ? entry.bar?.controller : null
                    readonly property bool extended: (entry.controller?.extended !== undefined && entry.controller?.extended !== null) ? entry.controller?.extended : false
                    readonly property bool selected: entry.controller?.selectedIndex === entry.index

                    objectName: "sidebarEntry" + entry.index
                    width: entry.parent ? entry.parent.width : 0
                    height: 50

                    // A soft shadow around the marked entry.
                    Repeater {
                        model: entry.selected ? 3 : 0
                        Rectangle {
                            id: shade
                            required property int index
                            readonly property real spread: (index + 1) * 10
                            x: -spread / 2
                            y: -spread / 2
                            // The repeater puts the shadow into the entry.
                            width: ((shade.parent?.width !== undefined && shade.parent?.width !== null) ? shade.parent?.width : 0) + spread
                            height: ((shade.parent?.height !== undefined && shade.parent?.height !== null) ? shade.parent?.height : 0) + spread
                            radius: 10 + spread / 2
                            color: Qt.rgba(0, 0, 0, 0.28 / (index + 2))
                        }
                    }
                    Rectangle {
                        id: selection
                        anchors.fill: parent
                        visible: entry.selected
                        radius: 10
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: FFTheme.sidebarSelection }
                            GradientStop { position: 1.0; color: FFTheme.primaryBackground }
                        }
                    }

                    Row {
                        x: entry.extended ? 20 : (parent.width - icon.width) / 2
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 16

                        FFIcon {
                            id: icon
                            name: entry.modelData.iconName
                            size: 20
                            color: entry.selected ? FFTheme.darkerPrimary : "white"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "sidebarLabel"
                            visible: entry.extended
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            font.family: "RocGrotesk"
                            font.pixelSize: 16
                            font.weight: entry.selected ? 400 : 300
                            color: hover.hovered ? FFTheme.darkerPrimary : "white"
                        }
                    }

                    HoverHandler { id: hover }
                    FFTapArea {
                        anchors.fill: parent
                        onActivated: entry.controller?.tapEntry(entry.bar.model, entry.index)
                    }
                }
            }
        }

        // Collapse and extend.
        Item {
            id: toggle
            objectName: "sidebarToggle"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            width: parent.width
            height: 40

            FFIcon {
                anchors.centerIn: parent
                name: sidebarController.extended ? "ri-arrow-left-s-line" : "ri-arrow-right-s-line"
                size: 24
                color: "white"
            }
            FFTapArea {
                anchors.fill: parent
                onActivated: sidebarController.toggleExtended()
            }
        }
    }
}
