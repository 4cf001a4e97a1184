import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One ticket: its QR code to show at the door, the attendee, the event
// token and whether the ticket was scanned.
Rectangle {
    id: root

    property string tokenId
    property string tokenName
    property string qrData
    property string attendeeName
    property string attendeeImage
    property bool isScanned: false
    property string scannedText

    readonly property alias qrCode: qr

    width: parent ? parent.width : implicitWidth
    height: column.implicitHeight + 40
    radius: 24
    color: FFTheme.inputFieldBackground

    Column {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 25

        QrCodeItem {
            id: qr
            objectName: "ticketQrCode"
            anchors.horizontalCenter: parent.horizontalCenter
            // Whole pixels wide, so its picture is not resampled.
            width: Math.round(Math.max(120, 0.25 * WindowMetrics.windowSize.height))
            height: width
            text: root.qrData
        }
        Column {
            width: parent.width
            spacing: 5
            MarketAvatar {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 45
                height: 45
                source: root.attendeeImage
                isImage: source.length > 0 && Utils.isImageUrlExtensionCheck(source)
            }
            FFText {
                objectName: "ticketAttendee"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.attendeeName
                color: "white"
            }
            FFText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "Attendee"; color: FFTheme.secondaryText }
        }
        Rectangle {
            width: parent.width
            height: details.implicitHeight + 40
            radius: 24
            color: FFTheme.ticketCard
            Column {
                id: details
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 15
                Detail { label: "Event token name"; value: root.tokenName }
                Item {
                    width: parent.width
                    height: Math.max(tokenDetail.implicitHeight, scanDetail.implicitHeight)
                    Detail { id: tokenDetail; label: "Event token ID"; value: root.tokenId }
                    Detail {
                        id: scanDetail
                        objectName: "ticketScanned"
                        anchors.right: parent.right
                        label: "Scanned"
                        value: root.scannedText
                    }
                }
            }
        }
    }

    component Detail: Column {
        id: detail
        property string label
        property string value
        spacing: 5
        Text { font.family: FFTheme.fontFamily; text: detail.label; color: FFTheme.ticketCardLabel; font.pixelSize: 12 }
        FFText { text: detail.value; color: FFTheme.primaryButtonText }
    }
}
