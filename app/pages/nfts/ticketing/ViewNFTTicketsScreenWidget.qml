import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The tickets of an event collectible, one QR card each, to show at the door.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.viewNFTTickets
    property string tokenId: ""

    readonly property ViewNFTTicketsScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    ViewNFTTicketsScreenModel { id: screenModel; view: page; tokenId: page.tokenId }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "ticketsAppBar"
        title: "Collectible Tickets"
        subTitle: screenModel.subtitle
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: page.sidePadding
        anchors.rightMargin: page.sidePadding

        FFSpinner {
            objectName: "ticketsLoading"
            visible: screenModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: 20
        }

        LiquidPullToRefresh {
            id: pull
            anchors.fill: parent
            visible: !screenModel.hasMessage
            refreshHeight: 70
            onRefresh: screenModel.refresh().then(() => pull.finishRefresh())
            TicketList {
                id: list
                objectName: "ticketList"
                screenModel: screenModel
                tokenId: page.tokenId
                anchors.fill: parent
                clip: true
                spacing: 10
                header: Item { width: 1; height: 20 }
                model: screenModel.tickets
                delegate: TicketItemWidget {
                    id: ticket
                    required property eventTicket modelData
                    readonly property TicketList tickets: ticket.ListView.view as TicketList
                    width: (ticket.tickets?.width !== undefined && ticket.tickets?.width !== null) ? ticket.tickets?.width : 0
                    tokenId: (ticket.tickets?.tokenId !== undefined && ticket.tickets?.tokenId !== null) ? ticket.tickets?.tokenId : ""
                    tokenName: (ticket.tickets?.screenModel?.tokenName !== undefined && ticket.tickets?.screenModel?.tokenName !== null) ? ticket.tickets?.screenModel?.tokenName : ""
                    qrData: ticket.modelData.qrData
                    attendeeName: (ticket.tickets?.screenModel?.attendeeName !== undefined && ticket.tickets?.screenModel?.attendeeName !== null) ? ticket.tickets?.screenModel?.attendeeName : ""
                    attendeeImage: (ticket.tickets?.screenModel?.attendeeImage !== undefined && ticket.tickets?.screenModel?.attendeeImage !== null) ? ticket.tickets?.screenModel?.attendeeImage : ""
                    isScanned: ticket.modelData.isScanned
                    scannedText: ticket.modelData.scannedText
                }
            }
        }

        EmptyListingsWidget {
            objectName: "ticketsEmpty"
            anchors.fill: parent
            visible: !screenModel.isLoading && screenModel.hasMessage
            message: screenModel.message
            pullToRefresh: true
            scrollable: true
            refreshAction: () => screenModel.refresh()
        }
    }
}
