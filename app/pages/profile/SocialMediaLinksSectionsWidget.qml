pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Profile

// A profile's social links: the heading (with the owner's edit icon), then
// each stored entry in its stored order, its name over what was typed, in
// which addresses, e-mail addresses and telephone numbers are links. No
// entries: the section takes no space.
Column {
    id: root
    objectName: "profileSocialLinks"

    property bool isOwnProfile: false
    // The page's model, whose about details hold the links.
    property ProfileScreenModel screenModel: null
    readonly property int count: screenModel ? screenModel.socialLinks.length : 0

    // The owner's edit icon was pressed.
    signal edit()
    // A link in an entry was tapped ("mailto:", "tel:" or a web address).
    signal linkActivated(string link)

    visible: count > 0
    // Not the effective visibility: a page covered by another one hides it too,
    // and the section would come back flat, under the links below it.
    height: root.count > 0 ? implicitHeight : 0
    spacing: 10

    Item {
        width: root.width
        height: 28
        FFText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Social media links"
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18.5, "fontWeight": 300, "color": "white" })
        }
        FFTapArea {
            objectName: "profileSocialLinksEdit"
            visible: root.isOwnProfile
            anchors.right: parent.right
            width: 28; height: 28
            onActivated: root.edit()
            FFIcon { anchors.centerIn: parent; name: "ri-edit-line"; size: 20; color: FFTheme.text84 }
        }
    }

    Repeater {
        model: root.screenModel ? root.screenModel.socialLinks : []
        delegate: Column {
            id: entry
            required property profileSocialLinkRow modelData
            required property int index
            objectName: "profileSocial_" + index
            width: root.width
            spacing: 4
            FFText {
                objectName: "profileSocialTitle_" + entry.index
                text: entry.modelData.title
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "fontWeight": 400, "color": "white" })
            }
            Text {
                objectName: "profileSocialValue_" + entry.index
                visible: entry.modelData.value !== ""
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                text: entry.modelData.html
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily
                font.pixelSize: 14
                font.weight: 300
                onLinkActivated: link => root.linkActivated(link)
                HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
        }
    }
}
