import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Components

// One transaction in the player's wallet side sheet: a rounded card with the
// sender or listener, what was sent or paid for, the amount with its dollar
// value, the explorer links and the dates.
Rectangle {
    id: root
    objectName: "sideSheetTransactionItem"

    // A transaction map as the wallet-transactions reply gives it.
    property var transactionMap: ({})
    readonly property alias rowModel: rowModel

    implicitWidth: 380
    implicitHeight: content.implicitHeight + 24
    radius: 24
    color: "#1B1B1B"

    SideSheetTransactionItemModel {
        id: rowModel
        transaction: root.transactionMap
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            // The avatar: the listener's picture, or an arrow on red or green.
            Item {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    visible: rowModel.listenerAvatarUrl === ""
                    color: rowModel.isSender ? FFTheme.amountRed : FFTheme.amountGreen
                }
                PlayerCircleArtwork {
                    anchors.fill: parent
                    visible: rowModel.listenerAvatarUrl !== ""
                    source: rowModel.listenerAvatarUrl
                    defaultSource: "qrc:/ondrix/images/default_music_listing.svg"
                }
                Text {
                    anchors.centerIn: parent
                    visible: rowModel.listenerAvatarUrl === ""
                    text: rowModel.isSender ? "\u2197" : "\u2199"
                    font.pixelSize: 12
                    color: "white"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "transactionTitle"
                    Layout.fillWidth: true
                    text: rowModel.titleText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "RocGrotesk"
                    font.pixelSize: 13
                    color: "white"
                }
                Row {
                    spacing: 4
                    Text {
                        objectName: "transactionCounterpart"
                        width: Math.min(implicitWidth, root.width * 0.6)
                        text: rowModel.counterpartText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: "RocGrotesk"
                        font.pixelSize: 11
                        font.weight: 300
                        color: "#999999"
                        FFTapArea { anchors.fill: parent; onActivated: rowModel.openCounterpart() }
                    }
                    PlayerCircleArtwork {
                        visible: rowModel.isListenOrPlay
                        width: 15; height: 15
                        source: rowModel.artistAvatarUrl !== "" ? rowModel.artistAvatarUrl : "qrc:/ondrix/images/default_music_listing.svg"
                        defaultSource: "qrc:/ondrix/images/default_music_listing.svg"
                    }
                }
            }

            // The type block, with its tooltip.
            Column {
                objectName: "transactionTypeBlock"
                spacing: 2
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: rowModel.isListenOrPlay ? String.fromCodePoint(rowModel.isVideo ? 61311 : 60933)
                                                  : (rowModel.isSender ? "\u2197" : "\u2199")
                    font.family: rowModel.isListenOrPlay ? Icons.family("ri-heart-line") : ""
                    font.pixelSize: 12
                    color: "white"
                }
                Text {
                    visible: rowModel.isListenOrPlay
                    text: rowModel.secondsText
                    font.pixelSize: 9
                    color: "#999999"
                }
                ToolTip.text: rowModel.tooltipText
                ToolTip.visible: typeTap.toggled
                TapHandler {
                    id: typeTap
                    property bool toggled: false
                    onTapped: toggled = !toggled
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "transactionAmount"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: rowModel.amountPrefix + rowModel.amountText
                    font.family: "NotoSans"
                    font.pixelSize: 12
                    color: rowModel.isSender ? FFTheme.amountRed : FFTheme.amountGreen
                }
                Text {
                    objectName: "transactionDollars"
                    visible: rowModel.dollarText !== ""
                    text: rowModel.dollarText
                    font.pixelSize: 10
                    color: "#999999"
                }
            }
            ColumnLayout {
                spacing: 2
                Row {
                    Layout.alignment: Qt.AlignRight
                    spacing: 4
                    Repeater {
                        model: rowModel.linkLabels
                        delegate: Text {
                            required property string modelData
                            required property int index
                            text: modelData
                            font.pixelSize: 10
                            font.underline: true
                            color: "white"
                            FFTapArea { anchors.fill: parent; onActivated: rowModel.openLink(index) }
                        }
                    }
                }
                Text {
                    objectName: "transactionDate"
                    Layout.alignment: Qt.AlignRight
                    text: rowModel.transactionDateText
                    font.pixelSize: 10
                    color: "#999999"
                    FFTapArea { anchors.fill: parent; onActivated: rowModel.showCompletedText() }
                }
                Text {
                    visible: rowModel.datesDiffer
                    Layout.alignment: Qt.AlignRight
                    text: rowModel.listenDateText
                    font.pixelSize: 10
                    color: "#999999"
                    FFTapArea { anchors.fill: parent; onActivated: rowModel.showStreamedText() }
                }
            }
        }
    }
}
