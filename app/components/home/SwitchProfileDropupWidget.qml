import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The sheet in which the user picks the profile to act as: every account but
// the acting one, each with its switch control. While a switch runs every
// row waits; the running one shows its progress ring.
Item {
    id: root

    readonly property SwitchProfileDropupModel model: sheetModel

    implicitWidth: parent ? parent.width : 0
    implicitHeight: parent ? parent.height : 0

    SwitchProfileDropupModel {
        id: sheetModel
        view: root
        onCloseRequested: Dropup.close()
    }

    Rectangle {
        anchors.fill: parent
        color: FFTheme.primaryBackground
    }

    Column {
        id: header
        width: parent.width
        DropupDismissWidget { width: parent.width }
        FFText {
            objectName: "switchProfileTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Switch Profile"
        }
        Item { width: 1; height: 16 }
    }

    SwitchProfileRows {
        id: rows
        objectName: "switchProfileRows"
        sheet: sheetModel
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 12
        model: sheetModel.rows
        delegate: Item {
            id: row
            required property switchProfileRow modelData
            readonly property SwitchProfileDropupModel sheet: ((row.ListView.view as SwitchProfileRows)?.sheet !== undefined && (row.ListView.view as SwitchProfileRows)?.sheet !== null) ? (row.ListView.view as SwitchProfileRows)?.sheet : null
            readonly property bool switchingThis: row.sheet?.switchingIds.includes(row.modelData.id) === true
            objectName: "switchProfileRow"
            width: row.ListView.view ? row.ListView.view.width : 0
            height: 50

            // The whole row switches, each row on its own.
            FFTapArea {
                objectName: "switchProfileRowTap"
                anchors.fill: parent
                enabled: !row.switchingThis
                onActivated: row.sheet?.switchToProfile(row.modelData.id)
            }

            Row {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12

                Item {
                    width: 35
                    height: 35
                    anchors.verticalCenter: parent.verticalCenter
                    VisualItemPlaceholderWidget {
                        anchors.fill: parent
                        borderRadius: 35
                        visible: row.modelData.showPicture && picture.status !== Image.Ready
                    }
                    FFRoundedImage {
                        id: picture
                        objectName: "switchProfileRowPicture"
                        anchors.fill: parent
                        radius: width / 2
                        sourceSize.width: 70; sourceSize.height: 70
                        source: row.modelData.showPicture ? row.modelData.pictureUrl
                                                          : "qrc:/ondrix/images/default_music_listing.svg"
                        onStatusChanged: if (status === Image.Error) source = "qrc:/ondrix/images/default_music_listing.svg"
                    }
                }
                Text {
                    objectName: "switchProfileRowName"
                    width: parent.width - 35 - 30 - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    font.family: "RocGrotesk"
                    font.pixelSize: 15
                    color: "white"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Item {
                    width: 30
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    FFSpinner {
                        anchors.centerIn: parent
                        visible: row.switchingThis
                        width: 20
                        height: 20
                    }
                    FFIcon {
                        objectName: "switchProfileRowSwitch"
                        anchors.centerIn: parent
                        visible: !row.switchingThis
                        name: "ri-exchange-line"
                        size: 22
                        color: "white"
                    }
                }
            }
        }
    }
}
