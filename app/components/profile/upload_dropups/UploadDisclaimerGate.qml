import QtQuick
import Ondrix.Kit

// The rights disclaimer shown before a sheet lets anything be picked: a tick
// confirms the content is the user's to publish, then the gate goes.
Column {
    id: root

    property var sheetModel: null

    width: parent ? parent.width : 300
    spacing: 12

    FFText {
        width: parent.width
        wrapMode: Text.Wrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
        text: "Please accept the disclaimer to proceed"
    }
    Row {
        width: parent.width
        spacing: 10
        Rectangle {
            id: box
            objectName: "disclaimerCheckbox"
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.color: FFTheme.primary
            border.width: 2
            FFTapArea {
                objectName: "disclaimerCheckboxTap"
                anchors.fill: parent
                onActivated: if (root.sheetModel) root.sheetModel.setDisclaimerAccepted(true)
            }
        }
        Text {
            id: paragraph
            objectName: "disclaimerText"
            // The two links are one focus stop: Left and Right pick a link
            // (underlined while the paragraph has the focus), Enter or Space
            // opens it, so the keyboard reaches what the mouse does.
            property string focusedLink: "agreement"
            function linkText(link, label) {
                const shown = activeFocus && focusedLink === link ? "<u>" + label + "</u>" : label
                return "<a href=\"" + link + "\">" + shown + "</a>"
            }
            function open(link) {
                if (!root.sheetModel) return
                if (link === "agreement") root.sheetModel.openArtistAgreement()
                else root.sheetModel.openTerms()
            }
            width: parent.width - box.width - parent.spacing
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            color: FFTheme.secondary
            font.family: FFTheme.fontFamily
            font.pixelSize: 12
            linkColor: "white"
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: focusedLink === "agreement" ? "artist agreement" : "terms."
            text: "By ticking the checkbox, I confirm that I have read the " + linkText("agreement", "artist agreement") + " "
                  + "<font color=\"" + FFTheme.accentText + "\">and that I am the owner or otherwise have full rights to the content I am about to upload; and that the content does not violate the rights of any third party or the Ondrix</font> "
                  + linkText("terms", "terms.")
            onLinkActivated: link => open(link)
            Keys.onLeftPressed: focusedLink = "agreement"
            Keys.onRightPressed: focusedLink = "terms"
            Keys.onReturnPressed: open(focusedLink)
            Keys.onEnterPressed: open(focusedLink)
            Keys.onSpacePressed: open(focusedLink)
        }
    }
}
