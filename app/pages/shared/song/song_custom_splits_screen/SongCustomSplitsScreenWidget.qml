import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// Who shares a song's revenue: the split users with their percentages, a
// search to add users, and saving or removing each user's share.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.songCustomSplits
    property var songJSON: null

    readonly property alias model: screenModel
    readonly property alias list: scroller

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()

    SongCustomSplitsScreenModel {
        id: screenModel
        view: page
        songJSON: page.songJSON
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Song Custom Splits"
        subTitle: screenModel.subtitle
        icon: Component { FFIcon { name: "ri-pie-chart-line"; size: 20; color: FFTheme.primaryText } }
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    readonly property var greyStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                           { "fontSize": 13, "color": FFTheme.secondaryText })

    // A field the keyboard reaches below the fold scrolls into view.
    FFFocusReveal {
        active: true
    }

    Flickable {
        id: scroller
        objectName: "splitsList"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SongSplitsColumn {
            id: body
            screen: screenModel
            greyStyle: page.greyStyle
            onUnfocusRequested: unfocusNode.forceActiveFocus()
            x: GlobalConstants.pageLeftRightPadding
            y: 24
            width: scroller.width - 2 * GlobalConstants.pageLeftRightPadding
            spacing: 14

            FFText { style: page.greyStyle; text: "Manage Song Revenue Split" }
            TextFormFieldWrapper {
                width: parent.width
                height: 50
                TextField {
                    id: searchField
                    objectName: "splitSearchField"
                    horizontalAlignment: TextInput.AlignHCenter
                    placeholderText: "Search user to add to split"
                    placeholderTextColor: FFTheme.tertiary
                    color: FFTheme.primaryText
                    font.family: FFTheme.fontFamily
                    font.pixelSize: 15
                    background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
                    leftPadding: 40
                    rightPadding: 40
                    FFFocusRing { controlRadius: 25 }
                    onTextEdited: screenModel.search(text)
                    onAccepted: focus = false
                    FFIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ri-search-line"
                        size: 18
                        color: FFTheme.tertiary
                    }
                }
            }
            SongSplitsColumn {
                objectName: "splitSuggestions"
                screen: screenModel
                greyStyle: page.greyStyle
                onSuggestionPicked: (profileId) => {
                    searchField.text = ""
                    unfocusNode.forceActiveFocus()
                    screenModel.addUserTask(profileId)
                }
                width: parent.width
                spacing: 6
                visible: screenModel.searchText.trim().length > 0
                FFSpinner { visible: screenModel.searching; width: 16; height: 16; strokeWidth: 2 }
                FFText {
                    visible: !screenModel.searching && screenModel.searchResults.length === 0
                    style: page.greyStyle
                    text: "No users found"
                }
                Repeater {
                    model: screenModel.searchResults
                    delegate: FFTapArea {
                        id: suggestion
                        required property profileSuggestion modelData
                        objectName: "splitSuggestion"
                        readonly property SongSplitsColumn list: suggestion.parent as SongSplitsColumn
                        width: suggestion.list ? suggestion.list.width : 0
                        height: 40
                        onActivated: suggestion.list?.suggestionPicked(suggestion.modelData.id)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            MarketAvatar {
                                width: 30
                                height: 30
                                source: suggestion.modelData.imageUrl
                                isImage: Utils.isImageUrlExtensionCheck(source)
                            }
                            FFText { anchors.verticalCenter: parent.verticalCenter; text: suggestion.modelData.name }
                        }
                    }
                }
            }
            FFSpinner {
                objectName: "splitsLoading"
                visible: screenModel.loading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 20
                height: 20
                strokeWidth: 2
            }
            Repeater {
                model: screenModel.rows
                delegate: Rectangle {
                    id: row
                    required property splitUserRow modelData
                    objectName: "splitRow"
                    readonly property string profileId: modelData.profileId
                    readonly property bool isOwner: modelData.isOwner
                    readonly property SongSplitsColumn list: row.parent as SongSplitsColumn
                    readonly property SongCustomSplitsScreenModel screen: (row.list?.screen !== undefined && row.list?.screen !== null) ? row.list?.screen : null
                    readonly property var greyStyle: row.list ? row.list.greyStyle : FFTheme.bodyMedium()
                    width: row.list ? row.list.width : 0
                    height: rowColumn.implicitHeight + 28
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: FFTheme.background19

                    function refresh() {
                        if (!row.screen)
                            return
                        const value = row.screen.rowText(row.profileId)
                        if (!percentField.activeFocus && percentField.text !== value)
                            percentField.text = value
                    }
                    Component.onCompleted: refresh()
                    Connections {
                        target: row.screen
                        function onRowsChanged() { row.refresh() }
                    }

                    FFTapArea {
                        id: avatarTap
                        x: 14
                        y: 14
                        width: 40
                        height: 40
                        ringRadius: 20
                        onActivated: if (row.modelData.keyword) NavIntents.openProfile(row.modelData.keyword)
                        MarketAvatar {
                            anchors.fill: parent
                            source: row.modelData.imageUrl
                            isImage: Utils.isImageUrlExtensionCheck(source)
                        }
                    }
                    Column {
                        id: rowColumn
                        x: 66
                        y: 14
                        width: row.width - 66 - 50
                        spacing: 6
                        FFText {
                            objectName: "splitName"
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: row.modelData.name
                        }
                        FFText { style: row.greyStyle; text: "% Revenue Split" }
                        Row {
                            spacing: 10
                            TextFormFieldWrapper {
                                width: 120
                                height: 40
                                TextField {
                                    id: percentField
                                    objectName: "splitPercentField"
                                    enabled: !row.isOwner
                                    placeholderText: "Enter split"
                                    placeholderTextColor: FFTheme.tertiary
                                    color: FFTheme.primaryText
                                    font.family: FFTheme.fontFamily
                                    font.pixelSize: 15
                                    leftPadding: 14
                                    background: Rectangle { radius: 20; color: FFTheme.inputFieldBackground }
                                    FFFocusRing { controlRadius: 20 }
                                    onTextEdited: {
                                        if (!row.screen)
                                            return
                                        const kept = row.screen.typeRow(row.profileId, text)
                                        if (kept !== text)
                                            text = kept
                                    }
                                    // Done only leaves the field; "Save split" saves.
                                    onAccepted: row.list?.unfocusRequested()
                                }
                            }
                            FFButtonWidget {
                                objectName: "saveSplitButton"
                                visible: !row.isOwner
                                text: "Save split"
                                action: () => new Promise(done => row.screen.saveSplitTask(row.profileId).then(done))
                                options: FFButtonOptions {
                                    height: 40
                                    color: FFTheme.primaryButtonBackground
                                    borderRadius: 20
                                    padding: ({ "start": 16, "end": 16 })
                                }
                            }
                        }
                        FFText {
                            anchors.right: parent.right
                            style: row.greyStyle
                            text: "Added " + row.modelData.createdDate
                        }
                        FFText {
                            visible: row.isOwner
                            width: parent.width
                            horizontalAlignment: Text.AlignRight
                            wrapMode: Text.WordWrap
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                         { "fontSize": 11, "color": FFTheme.secondaryText })
                            text: "Owner split is the difference from the total all other custom splits and not editable."
                        }
                    }
                    FFTapArea {
                        objectName: "removeSplitButton"
                        visible: !row.isOwner && !(row.screen ? row.screen.isRemoving(row.profileId) : false)
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        y: 14
                        width: 28
                        height: 28
                        ringRadius: 14
                        onActivated: row.screen?.removeUserTask(row.profileId)
                        FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 18; color: FFTheme.primary }
                    }
                    FFSpinner {
                        visible: !row.isOwner && (row.screen ? row.screen.isRemoving(row.profileId) : false)
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        y: 20
                        width: 16
                        height: 16
                        strokeWidth: 2
                    }
                }
            }
        }
    }
}
