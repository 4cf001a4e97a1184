pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.FanMail

// The conversation list: the search field, the rows (pages of 20 as the list
// reaches its end), the empty state, the spinner and the new-conversation
// button.
Item {
    id: root

    // Wide windows: the chosen conversation, for the pane beside the list.
    // Both are fanMailProfile values; `own` is empty while unknown.
    signal openConversation(var counterparty, var own)

    readonly property FanmailChatHistoryPageContentModel model: listModel
    readonly property alias chatList: list
    readonly property alias searchField: searchField
    readonly property alias newConversationButton: newConversation
    readonly property alias tour: tour

    FanmailChatHistoryPageContentModel {
        id: listModel
        view: root
        onOpenConversationRequested: (counterparty, own) => root.openConversation(counterparty, own)
        onShowTourRequested: tour.start()
    }

    Item {
        id: content
        anchors.fill: parent

        Rectangle {
            id: search
            x: GlobalConstants.pageLeftRightPadding
            y: 10
            width: parent.width - 2 * GlobalConstants.pageLeftRightPadding
            height: 44
            radius: 22
            color: FFTheme.inputFieldBackground
            // Around the whole pill, not the text inside it.
            FFFocusRing { control: searchField; controlRadius: 22 }
            Row {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 8
                FFIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ri-search-line"
                    size: 18
                    color: FFTheme.secondaryText
                }
                TextFormFieldWrapper {
                    width: parent.width - 26
                    height: parent.height
                    TextField {
                        id: searchField
                        objectName: "chatSearchField"
                        text: listModel.searchText
                        placeholderText: "Search messages"
                        placeholderTextColor: FFTheme.secondaryText
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        color: FFTheme.primaryText
                        font.family: "RocGrotesk"
                        font.pixelSize: 14
                        background: null
                        selectByMouse: true
                        EnterKey.type: Qt.EnterKeyDone
                        onTextEdited: listModel.searchText = text
                        onAccepted: searchField.focus = false
                    }
                }
            }
        }

        AsyncActionRunner {
            id: pullRunner
            onFinished: pull.finishRefresh()
        }

        // A pull past the top reloads the first page, without the spinner.
        LiquidPullToRefresh {
            id: pull
            objectName: "chatHistoryPull"
            anchors.top: search.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            x: 8
            width: parent.width - 16
            visible: list.count > 0
            flickable: list
            refreshHeight: 70
            onRefresh: pullRunner.run(() => listModel.pullToRefresh())

            ListView {
                id: list
                objectName: "chatHistoryList"
                anchors.fill: parent
                clip: true
                spacing: 2
                model: listModel.chats
                onAtYEndChanged: if (atYEnd && contentHeight > height) listModel.loadMoreData()
                delegate: ChatHistoryItemWidget {
                    id: chatRow
                    required property fanMailChat modelData
                    required property int index
                    objectName: "chatRow_" + (chatRow.modelData.keyword || chatRow.index)
                    width: ListView.view ? ListView.view.width : 0
                    chat: chatRow.modelData
                    selectedKeyword: listModel.selectedKeyword
                    onOpenRequested: listModel.openChat(chatRow.index)
                    onDeleteRequested: listModel.deleteChat(chatRow.index)
                }
                ScrollBar.vertical: ScrollBar {}
            }
        }

        EmptyListingsWidget {
            objectName: "chatListEmpty"
            visible: !listModel.isLoading && list.count === 0
            anchors.top: search.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            message: listModel.emptyText
            scrollable: true
            pullToRefresh: true
            refreshAction: () => listModel.pullToRefresh()
        }

        FFSpinner {
            objectName: "chatListSpinner"
            visible: listModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            y: search.y + search.height + 30
        }

        FFTapArea {
            id: newConversation
            objectName: "newConversationButton"
            visible: listModel.hasOwnProfile
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            width: 54
            height: 54
            ringRadius: 27
            onActivated: listModel.openNewConversation()
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: FFTheme.darkerPrimary
                FFIcon {
                    anchors.centerIn: parent
                    name: "ri-chat-new-line"
                    size: 24
                    color: FFTheme.primaryText
                }
            }
        }
    }

    AppTourOverlay {
        id: tour
        objectName: "fanmailChatHistoryTour"
        anchors.fill: parent
        blurSource: content
        shadowOpacity: 0.3
        skipLabel: "CLOSE"
        steps: listModel.tourKeysOn ? listModel.tourSteps : []
        resolveTarget: anchor => anchor === "newConversation" && listModel.tourKeysOn ? newConversation : null
        onFinished: listModel.tourFinished()
    }
}
