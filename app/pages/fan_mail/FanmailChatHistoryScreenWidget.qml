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
    property fanMailProfile storedCounterparty
    property fanMailProfile storedOwn
    readonly property alias bodyLoader: body

    pageKey: routeName
    pageName: routeName
    appBar: appBarItem
    dismissBottomPlayer: AppState.currentRouterLocation === RouteNames.path(routeName)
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
        // The wide layout opens the conversation the narrow list last reported.
        onLoaded: {
            if (item instanceof FanmailDesktopPrimaryUIWidget) {
                item.ownProfile = Qt.binding(() => page.storedOwn)
                item.counterpartyProfile = Qt.binding(() => page.storedCounterparty)
            }
        }
    }
    readonly property Component wideLayout: Component {
        FanmailDesktopPrimaryUIWidget {}
    }
    readonly property Component narrowLayout: Component {
        FanmailChatHistoryPageContentWidget {
            onOpenConversation: (counterparty, own) => { page.storedCounterparty = counterparty; page.storedOwn = own }
        }
    }
}
