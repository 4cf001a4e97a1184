import QtQuick
import QtMultimedia
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The door scanner of an event: the camera reads a ticket's code, the
// platform says whether it is valid and whose it is.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.scanNFTTicket
    property string signature: ""
    property string tokenId: ""

    readonly property ScanNFTTicketScreenModel model: screenModel
    // The buttons' labels are white: the kit's default is the primary colour,
    // which the main button is filled with.
    readonly property var buttonLabel: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, {
        "fontSize": 15,
        "fontWeight": 500,
        "color": "white"
    })

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    function goBack() {
        if (!screenModel.goBack() && !screenModel.scanningQROn && !screenModel.showingScanResults)
            CurrentRouter.router.safePop()
    }

    ScanNFTTicketScreenModel { id: screenModel; view: page; signature: page.signature; tokenId: page.tokenId }

    Item { id: unfocusNode; width: 0; height: 0 }

    // A plain dark bar whose only control is the back button.
    AppBarFrame {
        id: appBarItem
        objectName: "scanAppBar"
        contentHeight: back.height
        BackButtonWidget {
            id: back
            objectName: "scanBackButton"
            anchors.verticalCenter: parent.verticalCenter
            pressedCallback: () => page.goBack()
        }
    }

    Column {
        id: body
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 15

        Item { width: 1; height: 20; visible: !screenModel.showingScanResults }
        Text {
            visible: !screenModel.showingScanResults
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Scan Ticket QR"
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 22
        }
        FFText {
            visible: !screenModel.showingScanResults
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Scan the QR code of a collectible ticket"
            color: FFTheme.secondaryText
        }

        // Idle.
        Item {
            width: parent.width
            height: 0.4 * WindowMetrics.windowSize.height
            visible: !screenModel.scanningQROn && !screenModel.isCheckingTicket && !screenModel.showingScanResults
            MusicGlyph { anchors.centerIn: parent; name: "ri-image-line"; size: parent.height * 0.8; color: FFTheme.secondary }
        }

        // Scanning.
        Rectangle {
            objectName: "scannerBox"
            width: parent.width
            height: 0.4 * WindowMetrics.windowSize.height
            visible: screenModel.scanningQROn
            radius: 24
            color: "black"
            clip: true
            Loader {
                anchors.fill: parent
                active: screenModel.scanningQROn && screenModel.showScanner && screenModel.usesCamera
                        && screenModel.cameraProblem === ""
                sourceComponent: VideoOutput { fillMode: VideoOutput.PreserveAspectCrop }
                // The camera's frames go to the view while there is one.
                onItemChanged: screenModel.attachVideoSink(item ? (item as VideoOutput).videoSink : null)
                Component.onDestruction: screenModel.attachVideoSink(null)
            }
            // Without a camera the box says so instead of scanning forever.
            FFText {
                objectName: "scannerProblem"
                anchors.centerIn: parent
                width: parent.width - 40
                visible: screenModel.cameraProblem !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screenModel.cameraProblem
                color: "white"
            }
            Rectangle {
                visible: screenModel.cameraProblem === ""
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                width: state.implicitWidth + 24
                height: 30
                radius: 15
                color: FFTheme.overlayLabelBackground
                FFText {
                    id: state
                    objectName: "scannerState"
                    anchors.centerIn: parent
                    text: screenModel.hasDetected ? "Detected" : "Scanning..."
                    color: "white"
                }
            }
        }

        // Checking.
        Column {
            width: parent.width
            visible: screenModel.isCheckingTicket
            spacing: 20
            FFSpinner { anchors.horizontalCenter: parent.horizontalCenter; width: 30; height: 30 }
            FFText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Checking ticket validity..."
                color: FFTheme.secondaryText
            }
        }

        // Results.
        Column {
            objectName: "scanResults"
            width: parent.width
            visible: screenModel.showingScanResults
            spacing: 15
            Item { width: 1; height: 20 }
            Text {
                objectName: "scanVerdict"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screenModel.isTicketValid ? "Ticket Is Valid" : "Scan Error"
                color: screenModel.isTicketValid ? FFTheme.amountGreen : FFTheme.amountRed
                font.family: FFTheme.fontFamily
                font.pixelSize: 22
            }
            FFText {
                visible: screenModel.isTicketValid
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "View ticket details"
                color: FFTheme.secondaryText
            }
            MusicGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: screenModel.isTicketValid ? "material-check-circle" : "material-cancel"
                size: 0.1 * WindowMetrics.windowSize.height
                color: screenModel.isTicketValid ? FFTheme.amountGreen : FFTheme.amountRed
            }
            FFText {
                objectName: "scanErrorMessage"
                visible: !screenModel.isTicketValid
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screenModel.scanErrorMessage
                color: FFTheme.secondaryText
            }
            ResultLine { label: "Last Scan"; value: screenModel.lastScanTime }
            ResultLine { objectName: "scanOwner"; visible: screenModel.isTicketValid; label: "Attendee"; value: screenModel.ticketOwner }
            ResultLine { visible: screenModel.isTicketValid; label: "Event Token ID"; value: page.tokenId }
        }

        Item { width: 1; height: 10 }
        Item {
            width: parent.width
            height: 50
            FFButtonWidget {
                objectName: "scanGoBack"
                visible: screenModel.scanningQROn || screenModel.showingScanResults
                width: 130
                text: "Go back"
                options: FFButtonOptions {
                    id: goBackOptions
                    height: 50
                    color: FFTheme.inputFieldBackground
                    borderRadius: 25
                }
                Binding { target: goBackOptions; property: "textStyle"; value: page.buttonLabel }
                action: () => page.goBack()
            }
            FFButtonWidget {
                objectName: "scanMainButton"
                visible: !screenModel.scanningQROn
                anchors.right: parent.right
                width: screenModel.showingScanResults ? parent.width - 150 : parent.width
                text: (screenModel.showingScanResults ? "Scan again" : "Click to scan").toUpperCase()
                options: FFButtonOptions {
                    id: mainOptions
                    height: 50
                    color: FFTheme.darkerPrimary
                    borderRadius: 25
                }
                Binding { target: mainOptions; property: "textStyle"; value: page.buttonLabel }
                action: () => screenModel.setScanningQROn(true)
            }
            Rectangle {
                visible: screenModel.scanningQROn && !screenModel.showingScanResults
                anchors.right: parent.right
                width: 40
                height: 40
                radius: 20
                color: FFTheme.inputFieldBackground
                MusicGlyph { anchors.centerIn: parent; name: "ri-refresh-line"; size: 14; color: "white" }
                FFTapArea {
                    objectName: "scanSwitchCamera"
                    anchors.fill: parent
                    ringRadius: 20
                    onActivated: screenModel.toggleScanningCamera()
                }
            }
        }
    }

    component ResultLine: Rectangle {
        id: line
        property string label
        property string value
        width: parent ? parent.width : 0
        height: lineColumn.implicitHeight + 40
        radius: 24
        color: FFTheme.inputFieldBackground
        Column {
            id: lineColumn
            anchors.centerIn: parent
            spacing: 25
            FFText { anchors.horizontalCenter: parent.horizontalCenter; text: line.label; color: "white" }
            FFText { anchors.horizontalCenter: parent.horizontalCenter; text: line.value; color: FFTheme.secondaryText }
        }
    }
}
