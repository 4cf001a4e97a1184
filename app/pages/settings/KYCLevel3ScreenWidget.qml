import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// Level 3: the user's consent to the outside provider's identity check, then
// the provider's page in a web-view window with a fresh token; while the
// platform processes the check the page says so. Pull to refresh reads the
// status again.
CustomPageScaffold {
    id: page
    objectName: "kycLevel3Screen"

    readonly property KYCLevel3ScreenModel model: kyc
    readonly property string providerLink: "<a href=\"" + kyc.providerUrl + "\">" + kyc.providerUrl + "</a>"

    pageKey: kyc.routeName
    pageName: kyc.routeName
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    KYCLevel3ScreenModel { id: kyc; view: page }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        title: "Security"
        subTitle: "Identity Verification"
        icon: Component { FFIcon { name: "material-verified-user"; size: 22; color: FFTheme.primaryText } }
    }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    LiquidPullToRefresh {
        id: pull
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        flickable: scroll
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => kyc.pullToRefresh())

        Flickable {
            id: scroll
            objectName: "kycLevel3Scroll"
            anchors.fill: parent
            contentHeight: Math.max(height, column.implicitHeight + 40)
            clip: true
            Column {
                id: column
                width: parent.width
                y: Math.max(0, (scroll.height - implicitHeight) / 2)
                spacing: 16
                FFSpinner {
                    objectName: "kycLevel3Loading"
                    visible: kyc.isLoading
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 18
                    height: 18
                }
                FFText {
                    objectName: "kycLevel3Intro"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    linkColor: FFTheme.primary
                    color: FFTheme.tertiary
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 300 })
                    text: "Ondrix uses " + page.providerLink
                          + " to collect and verify your identity information and enable additional security for your account."
                          + (kyc.requested ? "" : "<br><br>To continue, please tick the checkbox below")
                    onLinkActivated: link => kyc.openLink(link, page)
                }
                FFText {
                    objectName: "kycLevel3Processing"
                    visible: kyc.requested
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: FFTheme.amountGreen
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                    text: "Your identity verification request is being processed. You will be notified via email on the outcome"
                }
                Row {
                    visible: !kyc.requested
                    width: parent.width
                    spacing: 8
                    CheckBox {
                        id: consent
                        objectName: "kycConsentCheckbox"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: kyc.consent
                        onToggled: kyc.consent = checked
                        FFFocusRing {}
                    }
                    FFText {
                        id: consentText
                        objectName: "kycConsentText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - consent.width - parent.spacing
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        linkColor: FFTheme.primary
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 300 })
                        text: "Allow identity data collection and verification by " + page.providerLink
                        onLinkActivated: link => kyc.openLink(link, page)
                        // A tap beside the link toggles the consent.
                        TapHandler {
                            onTapped: (eventPoint, button) => {
                                if (consentText.linkAt(eventPoint.position.x, eventPoint.position.y) === "")
                                    kyc.consent = !kyc.consent
                            }
                        }
                    }
                }
                DropupActionButton {
                    objectName: "kycStartButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: GlobalConstants.isLargeScreen ? WindowMetrics.windowSize.width * 0.6 : parent.width
                    accent: true
                    text: kyc.requested ? "Processing..." : "Start identity verification"
                    action: () => new Promise(done => kyc.startVerification(page).then(done))
                }
            }
        }
    }
}
