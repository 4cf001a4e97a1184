import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.FanMail

// The fan-mail page, root of its shell branch: on windows 1080 or more wide
// the list and the open conversation side by side, otherwise the list alone.
CustomPageScaffold {
    id: page
    objectName: "fanmailChatHistoryScreen"

    readonly property string routeName: FanMailFormat.historyRoute
    // The conversation the narrow list last reported, for the wide layout.
    property var storedCounterparty: null
    property var storedOwn: null
    readonly property alias bodyLoader: body

    pageKey: routeName
    pageName: routeName
    appBar: appBarItem
    dismissBottomPlayer: AppState.currentRouterLocation === "/" + routeName
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "fanmailAppBar"
        title: "Fanmail"
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: GlobalConstants.isLargeScreen ? page.wideLayout : page.narrowLayout
    }
    readonly property Component wideLayout: Component {
        FanmailDesktopPrimaryUIWidget {
            counterpartyProfile: page.storedCounterparty
            ownProfile: page.storedOwn
        }
    }
    readonly property Component narrowLayout: Component {
        FanmailChatHistoryPageContentWidget {
            onOpenConversation: (counterparty, own) => { page.storedCounterparty = counterparty; page.storedOwn = own }
        }
    }
}
