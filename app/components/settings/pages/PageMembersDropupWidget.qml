pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The members of a page: the invite search with its suggestions, then the
// Admins, Members and Pending sections, each row with the controls the
// member rules give the viewer.
Item {
    id: root

    property artistPage page
    property var changeCallback: null

    PageMembersModel {
        id: members
        view: root
        page: root.page
        changeCallback: root.changeCallback
    }

    DropupSheetFrame {
        FFText {
            objectName: "membersTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Page Members"
        }
        FFText {
            objectName: "membersPageName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: FFTheme.tertiary
            text: members.name
        }
        Item { width: 1; height: 16 }
        FFText { text: "Invite Users"; color: "white" }
        Rectangle {
            width: parent.width
            height: 48
            radius: 24
            color: FFTheme.inputFieldBackground
            TextFormFieldWrapper {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: searchIcon.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                TextField {
                    id: inviteField
                    objectName: "inviteSearchField"
                    verticalAlignment: TextInput.AlignVCenter
                    placeholderText: "Search user to invite"
                    placeholderTextColor: FFTheme.tertiary
                    color: FFTheme.primaryText
                    font.family: FFTheme.fontFamily
                    background: null
                    text: members.query
                    onTextEdited: members.setQuery(text)
                    FFFocusRing {}
                }
            }
            FFIcon { id: searchIcon; anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; name: "ri-search-line"; size: 20; color: FFTheme.tertiary }
        }
        Column {
            objectName: "inviteSuggestions"
            width: parent.width
            visible: members.query.trim().length > 0
            spacing: 6
            FFSpinner { visible: members.isSearching; width: 20; height: 20 }
            FFText { visible: !members.isSearching && members.suggestions.length === 0; text: "No users found"; color: FFTheme.tertiary }
            Repeater {
                model: members.suggestions
                delegate: Item {
                    id: suggestion
                    required property pageInviteSuggestion modelData
                    objectName: "inviteSuggestion"
                    width: parent ? parent.width : 0
                    height: 40
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        MarketAvatar {
                            width: 28
                            height: 28
                            source: suggestion.modelData.pictureUrl
                            isImage: suggestion.modelData.pictureUrl !== ""
                        }
                        FFText { anchors.verticalCenter: parent.verticalCenter; text: suggestion.modelData.name; color: "white" }
                    }
                    FFTapArea {
                        objectName: "inviteSuggestionTap"
                        anchors.fill: parent
                        ringRadius: 8
                        onActivated: { inviteField.focus = false; members.invite(suggestion.modelData.id) }
                    }
                }
            }
        }
        FFSpinner {
            objectName: "membersSpinner"
            visible: members.isLoading || members.isInviting
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
        }
        Repeater {
            model: members.sections
            delegate: Column {
                id: section
                required property pageMemberSection modelData
                objectName: "membersSection_" + modelData.title
                width: parent ? parent.width : 0
                spacing: 10
                topPadding: 14
                Item {
                    width: parent.width
                    height: sectionTitle.implicitHeight
                    FFText { id: sectionTitle; text: section.modelData.title; color: "white" }
                    FFText { anchors.right: parent.right; text: "(" + section.modelData.count + ")"; color: FFTheme.tertiary }
                }
                Repeater {
                    model: section.modelData.rows
                    delegate: MemberItemWidget {
                        required property pageMemberRow modelData
                        width: section.width
                        row: modelData
                        model: members
                    }
                }
            }
        }
    }
}
