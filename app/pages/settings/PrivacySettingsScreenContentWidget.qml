pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Settings

// The privacy settings without their page frame: one Public/Private choice
// per option the platform lists, in its order.
Item {
    id: root
    objectName: "privacySettingsContent"

    readonly property PrivacySettingsScreenContentModel model: contentModel

    PrivacySettingsScreenContentModel { id: contentModel; view: root }

    // One row per option key; the rows stay while the keys do (a new record
    // with the same options only moves the choices), so the focus stays too.
    property var keys: []
    readonly property var options: contentModel.options
    function refreshKeys() {
        const next = root.options.map(option => option.key)
        if (JSON.stringify(next) !== JSON.stringify(root.keys))
            root.keys = next
    }
    function optionOf(key, options) {
        const found = options.find(option => option.key === key)
        return found !== undefined ? found : ({ "key": key, "title": "", "current": "" })
    }
    Component.onCompleted: refreshKeys()
    Connections {
        target: contentModel
        function onChanged() { root.refreshKeys() }
    }

    FFSpinner {
        objectName: "privacySettingsLoading"
        visible: contentModel.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: 24
        height: 24
        z: 1
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: contentModel.isLoading ? 32 : 0
        radius: 14
        color: FFTheme.background1B
        Flickable {
            objectName: "privacySettingsList"
            anchors.fill: parent
            anchors.margins: 12
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: rows
                width: parent.width
                spacing: 10
                Repeater {
                    model: root.keys
                    delegate: Item {
                        id: option
                        required property string modelData
                        readonly property var entry: root.optionOf(modelData, root.options)
                        objectName: "privacyRow_" + modelData
                        width: rows.width
                        height: 52
                        Rectangle { anchors.fill: parent; radius: 12; color: FFTheme.background20 }
                        FFText {
                            objectName: "privacyRowTitle"
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.right: choice.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                         { "fontSize": 14, "fontWeight": 300 })
                            text: option.entry.title
                        }
                        SettingsSegmentedChoice {
                            id: choice
                            objectName: "privacyChoice"
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            options: ["Public", "Private"]
                            current: option.entry.current
                            onChosen: picked => contentModel.choose(option.modelData, picked)
                        }
                    }
                }
            }
        }
    }
}
