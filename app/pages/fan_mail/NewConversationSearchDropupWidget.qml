pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.FanMail

// Finds a profile to write to: the search 1.2 s after the last change, the
// results, and a tap opening the conversation. The field waits for the user
// to pick it: nothing takes the focus on opening.
Item {
    id: root

    // The conversation list that opens the chosen conversation.
    property QtObject opener: null

    readonly property NewConversationSearchDropupModel model: sheetModel
    readonly property alias searchField: field
    readonly property alias resultList: results

    NewConversationSearchDropupModel { id: sheetModel; view: root; opener: root.opener }

    DropupSheetFrame {
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            text: "New Conversation"
        }
        Item { width: 1; height: 16 }
        Rectangle {
            width: parent.width
            height: 44
            radius: 22
            color: FFTheme.inputFieldBackground
            // Around the whole pill, not the text inside it.
            FFFocusRing { control: field; controlRadius: 22 }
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
                        id: field
                        objectName: "userSearchField"
                        text: sheetModel.searchText
                        placeholderText: "Search user to message"
                        placeholderTextColor: FFTheme.secondaryText
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        color: FFTheme.primaryText
                        font.family: "RocGrotesk"
                        font.pixelSize: 14
                        background: null
                        selectByMouse: true
                        EnterKey.type: Qt.EnterKeyDone
                        onTextEdited: sheetModel.searchText = text
                        onAccepted: field.focus = false
                    }
                }
            }
        }
        Item { width: 1; height: 12 }
        FFSpinner {
            visible: sheetModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
        }
        // Its pull does nothing: the search runs from the field alone.
        EmptyListingsWidget {
            objectName: "noSearchResults"
            visible: !sheetModel.isLoading && sheetModel.users.length === 0
            width: parent.width
            height: 200
            message: "No search results"
            scrollable: true
            pullToRefresh: true
            refreshAction: () => {}
        }
        ListView {
            id: results
            objectName: "userSearchResults"
            width: parent.width
            height: Math.min(contentHeight, 360)
            visible: sheetModel.users.length > 0
            clip: true
            model: sheetModel.users
            delegate: UserSearchResultItemWidget {
                id: resultRow
                required property fanMailProfile modelData
                required property int index
                objectName: "userResult_" + (resultRow.modelData.keyword || resultRow.index)
                width: ListView.view ? ListView.view.width : 0
                user: resultRow.modelData
                onChosen: sheetModel.choose(resultRow.index, root)
            }
        }
    }
}
