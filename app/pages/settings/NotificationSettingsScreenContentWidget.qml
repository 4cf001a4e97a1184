pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Settings

// The notification settings without their page frame: four switches and the
// two switches with a threshold box, once the settings are known; a small
// spinner above them while they are read.
Item {
    id: root
    objectName: "notificationSettingsContent"

    readonly property NotificationSettingsScreenContentModel model: contentModel

    NotificationSettingsScreenContentModel { id: contentModel; view: root }

    // Set once the settings are known: the rows are made then, start from
    // those settings and stay (a later record does not make them again).
    property bool ready: false
    Component.onCompleted: ready = contentModel.hasSettings
    Connections {
        target: contentModel
        function onChanged() { if (contentModel.hasSettings) root.ready = true }
    }

    FFSpinner {
        objectName: "notificationSettingsLoading"
        visible: contentModel.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: 24
        height: 24
        z: 1
    }
    Flickable {
        objectName: "notificationSettingsList"
        anchors.fill: parent
        anchors.topMargin: contentModel.isLoading ? 32 : 0
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: rows
            width: parent.width
            spacing: 12
            Repeater {
                model: !root.ready ? [] : [
                    { "key": "receive_weekly_digest", "title": "Weekly Digest" },
                    { "key": "receive_monthly_digest", "title": "Monthly Digest" },
                    { "key": "notify_fan_mail", "title": "When you get fanmail" },
                    { "key": "notify_review", "title": "When you get a review" }
                ]
                delegate: NotificationItemWidget {
                    required property var modelData
                    objectName: "notificationRow_" + modelData.key
                    width: rows.width
                    title: modelData.title
                    value: contentModel.switchValue(modelData.key)
                    onChanged: on => contentModel.setSwitch(modelData.key, on)
                }
            }
            Repeater {
                model: !root.ready ? [] : [
                    { "key": "notify_fan", "box": "notify_fan_threshold",
                      "title": "When this number of people like your music" },
                    { "key": "notify_play", "box": "notify_play_threshold",
                      "title": "When this number of people play your songs/albums/radios" }
                ]
                delegate: NotificationItemWithTextBoxWidget {
                    required property var modelData
                    objectName: "notificationRow_" + modelData.key
                    width: rows.width
                    title: modelData.title
                    value: contentModel.switchValue(modelData.key)
                    // Read again on every change of the model: a new record's threshold reaches the box.
                    threshold: contentModel.hasSettings ? contentModel.thresholdText(modelData.box) : ""
                    editThreshold: text => contentModel.editThreshold(modelData.box, text)
                    onChanged: on => contentModel.setSwitch(modelData.key, on)
                }
            }
        }
    }
}
