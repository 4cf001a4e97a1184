pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bar above the page area: the greeting on the home page (large windows
// only), the discover search, fan mail, settings and the account menu. On a
// narrow window it is lower, and leaves the search to the discover page's
// own field while that page shows, so settings, fan mail and the account
// menu stay reachable in both layouts.
Item {
    id: root

    readonly property bool shown: true
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property alias barState: headerState
    readonly property alias searchField: searchField
    readonly property alias accountMenu: accountMenu

    implicitHeight: large ? 80 : 64
    implicitWidth: shown ? WindowMetrics.windowSize.width : 0
    visible: shown

    DesktopHeaderBarWidgetState { id: headerState }

    readonly property TextEditingController searchController: headerState.searchTextController

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 20

        // Greeting, on the home page only.
        Column {
            objectName: "greetingBlock"
            visible: headerState.showGreeting && root.large
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: Math.max(0, root.width * 0.25)
            spacing: 5

            Text {
                objectName: "greetingText"
                text: headerState.greetingText
                font.family: "RocGrotesk"
                font.pixelSize: 18
                font.weight: 400
                color: FFTheme.primaryText
            }
            // The acting profile's name opens the switch-profile sheet: by
            // a tap, or reached by Tab and Enter (a user acting as a page
            // has no other way back to their own profile).
            Item {
                objectName: "profileNameRow"
                width: nameRow.width
                height: nameRow.height

                Row {
                    id: nameRow
                    spacing: 0

                    Text {
                        objectName: "profileNameText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, root.width * 0.2)
                        text: headerState.profileName
                        font.family: "RocGrotesk"
                        font.pixelSize: 13
                        font.weight: 400
                        color: FFTheme.tertiary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    FFIcon {
                        objectName: "accountsArrow"
                        visible: headerState.hasMultipleAccounts
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ri-arrow-down-s-line"
                        size: 28
                        color: FFTheme.secondaryText
                    }
                }
                FFTapArea {
                    objectName: "profileNameTap"
                    anchors.fill: parent
                    // With one account there is nothing to switch to.
                    focusable: headerState.hasMultipleAccounts
                    cursorShape: headerState.hasMultipleAccounts ? Qt.PointingHandCursor : Qt.ArrowCursor
                    ringRadius: 4
                    onActivated: headerState.tapProfileName()
                }
            }
        }

        Item { Layout.fillWidth: true; visible: headerState.showGreeting && root.large }

        // Search box.
        Rectangle {
            objectName: "searchBox"
            visible: root.large || !headerState.showsDiscover
            Layout.preferredWidth: WindowMetrics.windowSize.width * (root.large ? 0.4 : 0.55)
            Layout.preferredHeight: root.large ? 48 : 42
            Layout.alignment: Qt.AlignVCenter
            radius: 32
            color: FFTheme.inputFieldBackground

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 10

                FFIcon {
                    name: "ri-search-line"
                    size: 18
                    color: FFTheme.accentText
                    Layout.alignment: Qt.AlignVCenter
                }

                TextFormFieldWrapper {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    TextField {
                        id: searchField
                        objectName: "headerSearchField"
                        FFFocusRing {}
                        text: root.searchController ? root.searchController.text : ""
                        placeholderText: "Search by artist, song, album e.t.c"
                        placeholderTextColor: FFTheme.secondaryText
                        color: FFTheme.primaryText
                        font.family: "RocGrotesk"
                        font.pixelSize: text.length > 0 ? 14 : 15
                        font.weight: 300
                        verticalAlignment: TextInput.AlignVCenter
                        leftPadding: 0
                        rightPadding: 0
                        background: null
                        selectByMouse: true
                        focus: false
                        cursorDelegate: Rectangle {
                            width: 1
                            color: "grey"
                            visible: searchField.cursorVisible
                        }
                        EnterKey.type: Qt.EnterKeyDone

                        onTextEdited: {
                            if (root.searchController)
                                root.searchController.text = text
                            headerState.runSearch(false)
                        }
                        // "Done" only gives the focus up.
                        onAccepted: searchField.focus = false
                    }
                }

                FFIcon {
                    objectName: "searchClearButton"
                    visible: searchField.text.length > 0
                    name: "ri-close-circle-fill"
                    size: 18
                    color: FFTheme.tertiary
                    Layout.alignment: Qt.AlignVCenter

                    FFTapArea {
                        anchors.fill: parent
                        onActivated: headerState.clearSearch()
                    }
                }
            }
        }

        Item { Layout.fillWidth: true }

        // Fan mail, settings and the account menu; on a narrow window the
        // home page's own top bar has them.
        Row {
            objectName: "headerAccountButtons"
            visible: root.large || !headerState.showGreeting
            Layout.alignment: Qt.AlignVCenter
            spacing: 10

            Item {
                objectName: "fanmailButton"
                width: 22 + 5
                height: 45
                anchors.verticalCenter: parent.verticalCenter

                FFIcon {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ri-mail-line"
                    size: 22
                    color: "white"
                }
                Rectangle {
                    objectName: "unreadDot"
                    visible: headerState.hasUnreadMessages
                    x: parent.width - width
                    y: parent.height / 2 - 11 - 3
                    width: 6
                    height: 6
                    radius: 3
                    color: FFTheme.primary
                }
                FFTapArea { anchors.fill: parent; onActivated: headerState.openFanmail() }
            }

            Item {
                objectName: "settingsButton"
                width: 22
                height: 45
                anchors.verticalCenter: parent.verticalCenter

                FFIcon {
                    anchors.centerIn: parent
                    name: "ri-settings-3-line"
                    size: 22
                    color: "white"
                }
                FFTapArea { anchors.fill: parent; onActivated: headerState.openSettings() }
            }

            Item {
                id: accountButton
                objectName: "accountMenuButton"
                width: 45
                height: 45

                VisualItemPlaceholderWidget {
                    anchors.fill: parent
                    width: 45
                    height: 45
                    borderRadius: 45
                    visible: headerState.pictureKind === DesktopHeaderBarWidgetState.Placeholder
                             || picture.status !== Image.Ready
                    // Without a picture there is nothing to wait for: no sweep.
                    running: headerState.pictureKind !== DesktopHeaderBarWidgetState.Placeholder
                }

                FFRoundedImage {
                    id: picture
                    anchors.fill: parent
                    radius: width / 2
                    sourceSize: Qt.size(90, 90)
                    source: headerState.pictureKind === DesktopHeaderBarWidgetState.Placeholder
                            ? "" : headerState.pictureUrl
                    onStatusChanged: {
                        if (status === Image.Error)
                            source = "qrc:/ondrix/images/default_music_listing.svg"
                    }
                }

                FFTapArea {
                    anchors.fill: parent
                    onActivated: accountMenu.opened ? accountMenu.close() : accountMenu.open()
                }

                Popup {
                    id: accountMenu
                    objectName: "accountMenu"
                    // Takes the focus as it opens: Tab walks its rows, Escape closes it.
                    focus: true
                    x: 40
                    y: accountButton.height - 4
                    width: 200
                    padding: 0
                    topPadding: 6
                    bottomPadding: 6
                    margins: 0

                    background: FFRoundedBox {
                        radii: 4
                        color: FFTheme.background20
                        elevation: 8
                    }

                    // The arrows start from the top each time it opens.
                    onOpened: accountMenu.contentItem.forceActiveFocus(Qt.PopupFocusReason)

                    contentItem: DesktopHeaderMenuColumn {
                        objectName: "accountMenuColumn"
                        onChosen: text => {
                            accountMenu.close()
                            headerState.chooseMenuItem(text)
                        }
                        Repeater {
                            model: headerState.menuRows

                            delegate: HeaderMenuRow {}
                        }
                    }
                }
            }
        }
    }

    // One row of the account menu (a divider or an entry).
    component HeaderMenuRow: Item {
        id: menuRow
        required property headerMenuRow modelData
        objectName: menuRow.modelData.divider ? "menuDivider" : "menuItem_" + menuRow.modelData.text
        width: 200
        height: menuRow.modelData.divider ? 8 : 48

        Rectangle {
            visible: menuRow.modelData.divider
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: FFTheme.menuDivider
        }

        Row {
            visible: !menuRow.modelData.divider
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            opacity: 0.7

            FFIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: menuRow.modelData.icon
                size: 14
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: menuRow.modelData.text
                font.family: "RocGrotesk"
                font.pixelSize: 14
                font.weight: 300
                color: "white"
            }
        }

        FFTapArea {
            objectName: "menuItemTapArea"
            anchors.fill: parent
            enabled: !menuRow.modelData.divider
            onActivated: (menuRow.parent as DesktopHeaderMenuColumn)?.chosen(menuRow.modelData.text)
        }
    }
}
