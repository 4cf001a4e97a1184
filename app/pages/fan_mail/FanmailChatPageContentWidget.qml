pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.FanMail

// One conversation: the app bar with the counterparty (and "typing..."), the
// messages from the bottom up with older pages as the list reaches its top,
// and the composer, or the blocked notice in its place. Without a
// counterparty only "No open conversation".
Item {
    id: root

    // Both sides; an empty counterparty: no open conversation.
    property fanMailProfile counterpartyProfile
    property fanMailProfile ownProfile
    // Shown as the conversation route's page rather than in a pane.
    property bool standalone: false

    readonly property FanmailChatPageContentModel model: chatModel
    readonly property alias messageList: list
    readonly property alias composer: composerField
    readonly property alias sendButton: send
    readonly property alias tour: tour

    // The whole conversation was deleted (pane hosts clear themselves).
    signal conversationDeleted()

    // Read once for the whole list, not per message.
    readonly property string ownAvatar: root.ownProfile.avatarUrl
    readonly property string counterpartyAvatar: root.counterpartyProfile.avatarUrl

    function messageActions(messageId) { chatModel.showMessageActions(messageId) }
    function linkTapped(link) { chatModel.openLink(link) }
    // The newest message is the list's start, at its bottom: a new one
    // brings the list there in 500 ms, eased in and out; a list already
    // there, or not shown yet, stays as it is.
    function scrollToNewest() {
        if (list.count === 0 || !list.visible)
            return
        newestScroll.stop()
        const from = list.contentY
        list.positionViewAtBeginning()
        const to = list.contentY
        if (Math.abs(to - from) < 1)
            return
        list.contentY = from
        newestScroll.from = from
        newestScroll.to = to
        newestScroll.start()
    }

    FanmailChatPageContentModel {
        id: chatModel
        view: root
        counterpartyProfile: root.counterpartyProfile
        ownProfile: root.ownProfile
        standalone: root.standalone
        onScrollToNewestRequested: root.scrollToNewest()
        onConversationDeleted: root.conversationDeleted()
        onShowTourRequested: tour.start()
    }

    FFText {
        objectName: "noOpenConversation"
        visible: !chatModel.hasCounterparty
        anchors.centerIn: parent
        text: "No open conversation"
    }

    Item {
        id: conversation
        anchors.fill: parent
        visible: chatModel.hasCounterparty

        FanmailAppBarWidget {
            id: appBar
            objectName: "fanmailChatAppBar"
            width: parent.width
            profile: chatModel.counterpartyProfile
            isTyping: chatModel.isCounterpartyTyping
            hideBackButton: GlobalConstants.isLargeScreen
            onMoreActionsTapped: chatModel.showConversationActions()
        }

        Item {
            id: middle
            anchors.top: appBar.bottom
            anchors.bottom: bar.top
            width: parent.width

            FFSpinner {
                objectName: "chatSpinner"
                visible: chatModel.isLoading
                anchors.horizontalCenter: parent.horizontalCenter
                y: list.count > 0 ? 8 : parent.height / 2 - height / 2
            }

            ListView {
                id: list
                objectName: "chatMessageList"
                anchors.fill: parent
                // Room for the spinner above the oldest message while older
                // ones load, made in the content: the view keeps its size, so
                // its rows are not all moved and drawn again twice a page.
                topMargin: chatModel.isLoading && count > 0 ? 40 : 0
                visible: count > 0
                clip: true
                verticalLayoutDirection: ListView.BottomToTop
                boundsBehavior: Flickable.StopAtBounds
                spacing: 4
                model: chatModel.messages
                cacheBuffer: 400
                // Rows scrolled out are kept for the rows scrolled in: a long
                // conversation makes few bubbles.
                reuseItems: true
                // The top of the screen holds the oldest messages: the list
                // asks for older ones on coming there (a pixel short counts,
                // where a scroll can stop), or whenever it fits whole.
                property bool atOldestEnd: false
                function noteOldestEnd() {
                    const there = count > 0 && contentHeight > height && ScrollUtils.isAtStartForInfiniteScroll(list)
                    if (there && !atOldestEnd)
                        chatModel.loadMoreData()
                    atOldestEnd = there
                }
                onContentYChanged: noteOldestEnd()
                onOriginYChanged: noteOldestEnd()
                onContentHeightChanged: {
                    noteOldestEnd()
                    if (count > 0 && contentHeight <= height)
                        chatModel.loadMoreData()
                }
                delegate: MessageItemWidget {
                    id: row
                    width: ListView.view ? ListView.view.width : 0
                    height: implicitHeight
                    avatarUrl: row.isYou ? root.ownAvatar : root.counterpartyAvatar
                    onLongPressed: root.messageActions(row.messageId)
                    onLinkTapped: (link) => root.linkTapped(link)
                }
                ScrollBar.vertical: ScrollBar {}

                NumberAnimation {
                    id: newestScroll
                    target: list
                    property: "contentY"
                    duration: 500
                    easing.type: Easing.InOutQuad
                    // Rows far up are placed by estimate: land on the newest exactly.
                    onFinished: list.positionViewAtBeginning()
                }
            }

            // A scroll or a new message moves every row shown: the software
            // renderer repaints the list as one rectangle rather than uniting
            // each row's old and new places.
            FFRepaintArea {
                anchors.fill: list
                flickable: list
            }

            // Also after a first page that failed: nothing to show is said.
            EmptyListingsWidget {
                objectName: "noMessages"
                visible: !chatModel.isLoading && list.count === 0
                width: parent.width
                height: parent.height
                message: "No messages"
            }
        }

        Rectangle {
            id: bar
            objectName: "composerBar"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            x: GlobalConstants.pageLeftRightPadding
            width: parent.width - 2 * GlobalConstants.pageLeftRightPadding
            height: visible ? Math.max(50, Math.min(160, composerField.implicitHeight + 16)) : 0
            visible: chatModel.showComposer || chatModel.blockedNotice.length > 0
            radius: 25
            color: FFTheme.inputFieldBackground

            Item {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 6
                visible: chatModel.showComposer

                TextFormFieldWrapper {
                    anchors.left: parent.left
                    anchors.right: send.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    height: parent.height - 8
                    TextArea {
                        id: composerField
                        objectName: "composerField"
                        FFFocusRing {}
                        text: chatModel.composerText
                        placeholderText: "Write message..."
                        placeholderTextColor: FFTheme.secondaryText
                        color: FFTheme.primaryText
                        font.family: "RocGrotesk"
                        font.pixelSize: 14
                        wrapMode: TextEdit.Wrap
                        background: null
                        selectByMouse: true
                        verticalAlignment: TextEdit.AlignVCenter
                        onTextChanged: if (text !== chatModel.composerText) chatModel.composerText = text
                        Keys.onPressed: (event) => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                    && !(event.modifiers & Qt.ShiftModifier)) {
                                event.accepted = true
                                chatModel.sendMessage()
                            } else if (event.key === Qt.Key_Escape) {
                                event.accepted = true
                                composerField.focus = false
                            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                                // Tab moves on, as from every other field, rather than typing a tab.
                                event.accepted = true
                                composerField.nextItemInFocusChain(event.key === Qt.Key_Tab).forceActiveFocus(Qt.TabFocusReason)
                            }
                        }
                    }
                }

                FFTapArea {
                    id: send
                    objectName: "sendMessageButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 38
                    height: 38
                    ringRadius: 19
                    onActivated: chatModel.sendMessage()
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: FFTheme.darkerPrimary
                        FFIcon {
                            anchors.centerIn: parent
                            name: "ri-send-plane-fill"
                            size: 18
                            color: FFTheme.primaryText
                        }
                    }
                }
            }

            Row {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 6
                spacing: 8
                visible: !chatModel.showComposer && chatModel.blockedNotice.length > 0
                FFText {
                    objectName: "blockedNotice"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (unblock.visible ? unblock.width + 8 : 0)
                    text: chatModel.blockedNotice
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                }
                FFButtonWidget {
                    id: unblock
                    objectName: "unblockButton"
                    visible: chatModel.isBlockedByYou
                    anchors.verticalCenter: parent.verticalCenter
                    width: 100
                    height: 38
                    text: "Unblock"
                    action: () => chatModel.confirmUnblock()
                }
            }
        }
    }

    AppTourOverlay {
        id: tour
        objectName: "fanmailChatTour"
        anchors.fill: parent
        blurSource: conversation
        shadowOpacity: 0.3
        steps: chatModel.tourKeysOn ? chatModel.tourSteps : []
        resolveTarget: anchor => root.tourTarget(anchor)
        onFinished: chatModel.tourFinished()
    }

    // The buttons carry their tour anchors only while the tour is due.
    function tourTarget(anchor) {
        if (!chatModel.tourKeysOn)
            return null
        if (anchor === "sendMessage")
            return chatModel.showComposer ? send : null
        if (anchor === "moreActions")
            return appBar.moreActionsButtonKey
        return null
    }
}
