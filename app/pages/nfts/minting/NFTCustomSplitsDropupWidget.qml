pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The revenue splits of one tier: the creator's row first, absorbing every
// change, then the users added from the search, each with its percentage.
Item {
    id: root

    property AddNFTTierScreenModel editor: null
    readonly property alias searchField: search
    // The row whose delete runs (its close icon a spinner meanwhile), or -1.
    property int deletingRow: -1

    // A suggestion chosen: the fields let go, the search empties, the user joins at 0 %.
    function chooseSplitUser(index: int) {
        if (index < 0)
            return
        frame.unfocusFields()
        search.text = ""
        root.editor.addSplitUser(index)
    }

    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })

    DropupSheetFrame {
        id: frame
        contentSpacing: 12
        tapTakesFocus: true
        FFText {
            objectName: "splitsTitle"
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": FFTheme.primaryText })
            text: "Revenue Custom Splits"
        }
        FFText { width: parent ? parent.width : 0; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight; style: root.noteStyle; text: root.editor ? root.editor.nftName : "" }
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: "Manage Collectible Revenue Split" }
        // The type-ahead field: centred text, the search icon at its end,
        // the suggestions in the box under it.
        TextFormFieldWrapper {
            id: searchBox
            objectName: "splitSearchBox"
            width: parent ? parent.width : 0
            height: 50
            TextField {
                id: search
                objectName: "splitSearchField"
                readonly property var names: root.editor ? root.editor.splitSearchNames : []
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: "Search user to add to split"
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 15
                leftPadding: 40
                rightPadding: 40
                background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
                FFFocusRing { controlRadius: 25 }
                onTextEdited: root.editor.searchSplitUsers(text)
                onNamesChanged: splitOptions.highlightedIndex = names.length > 0 ? 0 : -1
                onAccepted: if (names.length > 0) root.chooseSplitUser(Math.max(0, splitOptions.highlightedIndex))
                Keys.onDownPressed: splitOptions.highlightedIndex = Math.min(names.length - 1, splitOptions.highlightedIndex + 1)
                Keys.onUpPressed: splitOptions.highlightedIndex = Math.max(0, splitOptions.highlightedIndex - 1)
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
        // The suggestion box: a spinner while the search runs, "No users
        // found" for an empty result, else each user's photo and name.
        Item {
            id: suggestions
            objectName: "splitSuggestions"
            readonly property bool searching: root.editor !== null && root.editor.splitSearching
            visible: search.activeFocus && search.text.trim().length > 0
            width: parent ? parent.width : 0
            height: searching || search.names.length === 0 ? 50 : splitOptions.height
            FFRoundedBox {
                anchors.fill: parent
                visible: suggestions.searching || search.names.length === 0
                color: FFTheme.inputFieldBackground
                radii: 4
                elevation: 4
            }
            FFSpinner {
                visible: suggestions.searching
                anchors.centerIn: parent
                width: 25
                height: 25
            }
            FFText {
                objectName: "splitNoUsers"
                visible: !suggestions.searching && search.names.length === 0
                anchors.centerIn: parent
                style: root.noteStyle
                text: "No users found"
            }
            AutocompleteOptionsList {
                id: splitOptions
                objectName: "splitOptions"
                visible: !suggestions.searching && search.names.length > 0
                textField: searchBox
                textController: search
                options: search.names
                optionImages: root.editor ? root.editor.splitSearchPhotos : []
                optionImageFallback: "qrc:/ondrix/images/default_music_listing.svg"
                maxHeight: 200
                optionBackgroundColor: FFTheme.inputFieldBackground
                optionHighlightColor: FFTheme.background30
                textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                textHighlightStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "fontWeight": 700 })
                // By place: two users found may share a name.
                onSelectedAt: (index) => root.chooseSplitUser(index)
            }
        }
        // The rows, 8 apart.
        Column {
            width: parent ? parent.width : 0
            spacing: 8
            Repeater {
                model: root.editor ? root.editor.splits : []
                delegate: Rectangle {
                    id: split
                    required property tierSplitRow modelData
                    required property int index
                    objectName: "splitRow"
                    width: parent ? parent.width : 0
                    height: rowColumn.implicitHeight + 24
                    radius: 20
                    color: FFTheme.inputFieldBackground
                    Column {
                        id: rowColumn
                        x: 16
                        y: 12
                        width: parent.width - 32
                        spacing: 8
                        Item {
                            width: parent ? parent.width : 0
                            height: 30
                            // The photo and the name open that user's profile.
                            FFTapArea {
                                objectName: "splitProfileTap"
                                width: who.implicitWidth
                                height: parent.height
                                ringRadius: 15
                                onActivated: if (split.modelData.keyword.length > 0) NavIntents.openProfile(split.modelData.keyword)
                                Row {
                                    id: who
                                    spacing: 10
                                    MarketAvatar { width: 30; height: 30; source: split.modelData.photo; isImage: Utils.isImageUrlExtensionCheck(source) }
                                    FFText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, rowColumn.width - 80)
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        text: split.modelData.name + (split.modelData.isOwner ? " (Creator)" : "")
                                    }
                                }
                            }
                            FFTapArea {
                                id: deleteTap
                                objectName: "splitDelete"
                                readonly property bool deleting: root.deletingRow === split.index
                                visible: !split.modelData.isOwner
                                enabled: !deleting
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 26
                                height: 26
                                ringRadius: 13
                                onActivated: {
                                    root.deletingRow = split.index
                                    root.editor.deleteSplitTask(split.index).then(() => root.deletingRow = -1)
                                }
                                FFIcon { visible: !deleteTap.deleting; anchors.centerIn: parent; name: "ri-close-line"; size: 16; color: FFTheme.primaryText }
                                FFSpinner { visible: deleteTap.deleting; anchors.centerIn: parent; width: 15; height: 15; strokeWidth: 2 }
                            }
                        }
                        FFText { style: root.noteStyle; text: "% Revenue Split" }
                        Row {
                            width: parent ? parent.width : 0
                            spacing: 10
                            MintTextField {
                                id: percent
                                objectName: "splitPercentField"
                                width: split.modelData.isOwner ? parent.width : parent.width - saveSplit.width - 10
                                hint: "Enter split"
                                initialText: split.modelData.percentage
                                field.enabled: !split.modelData.isOwner
                                onEdited: (t) => { const kept = root.editor.keepSplitText(t); if (kept !== t) percent.text = kept }
                            }
                            FFButtonWidget {
                                id: saveSplit
                                objectName: "saveSplitButton"
                                visible: !split.modelData.isOwner
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Save split"
                                action: () => new Promise(done => root.editor.saveSplitTask(split.index, percent.text.trim()).then(done))
                                options: FFButtonOptions {
                                    width: 110
                                    height: 44
                                    color: FFTheme.darkerPrimary
                                    borderRadius: 22
                                    textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
                                }
                            }
                        }
                        FFText {
                            visible: split.modelData.isOwner
                            width: parent ? parent.width : 0
                            wrapMode: Text.Wrap
                            style: root.noteStyle
                            text: "Creator split is the difference from the total all other custom splits and not editable."
                        }
                    }
                }
            }
        }
    }
}
