import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The panel of a collectible that is also an event ticket: owners open their
// tickets, the creator shares the address that starts ticket scans.
Column {
    id: root

    property collectibleTier nft
    readonly property alias model: eventModel
    readonly property alias viewTicketButton: viewTicket

    NFTEventModel { id: eventModel; nft: root.nft }

    width: parent ? parent.width : implicitWidth
    spacing: 20

    Column {
        width: parent.width
        spacing: 6
        Text { font.family: FFTheme.fontFamily; text: "COLLECTIBLE EVENT"; color: "white"; font.pixelSize: 16 }
        FFText {
            width: parent.width
            wrapMode: Text.Wrap
            color: FFTheme.secondaryText
            text: "Unlock exclusive access with this collectible! Serving as more than just a digital asset, it doubles as your ticket to an upcoming event. Ownership authenticates your entry, granting you a seamless experience. Simply present and scan your collectible at the venue, and you're in — it's your access pass reimagined. Enjoy the event!"
        }
    }
    DropupActionButton {
        id: viewTicket
        objectName: "viewTicketButton"
        visible: eventModel.showViewTicket
        accent: true
        height: GlobalConstants.isLargeScreen ? 66 : 56
        text: "View Ticket"
        action: () => eventModel.viewTicket()
    }
    Row {
        width: parent.width
        visible: eventModel.showShareScanUrl
        spacing: 10
        FFText {
            width: parent.width - 30
            wrapMode: Text.Wrap
            color: FFTheme.secondaryText
            text: "Copy the private but shareable URL for starting ticket scans to verify attendee tickets."
        }
        Item {
            width: 20
            height: 20
            MusicGlyph { anchors.centerIn: parent; name: "material-share"; size: 20; color: FFTheme.secondaryText }
            FFTapArea {
                objectName: "shareScanUrlButton"
                anchors.fill: parent
                ringRadius: 10
                onActivated: eventModel.shareScanUrl(root)
            }
        }
    }
}
