pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Nfts

// One unlockable perk: what everybody sees, the locked content (with an
// optional locked file sent to storage, its "ipfs://" link added to the
// content) and the gating. "Save Perk" closes with the perk; nothing is kept
// otherwise.
Item {
    id: root

    property var perk: ({})
    property int perkIndex: -1
    property int tierIndex: 0
    property var tiers: []
    readonly property UnlockablePerkEditDropupModel model: sheetModel

    readonly property alias titleField: title
    readonly property alias descriptionField: description
    readonly property alias lockedField: locked
    readonly property alias saveButton: save

    UnlockablePerkEditDropupModel {
        id: sheetModel
        view: root
        tierIndex: root.tierIndex
        perkIndex: root.perkIndex
        tiers: root.tiers
        perk: root.perk
        onLockedContentReplaced: (t) => locked.text = t
    }

    // The locked file's address, opened by the system's handler.
    component LockedFileLine: FFText {
        visible: sheetModel.lockedFileUrl.length > 0
        width: parent ? parent.width : 0
        elide: Text.ElideMiddle
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.linkText })
        text: "Locked file: " + sheetModel.lockedFileUrl
        FFTapArea { anchors.fill: parent; onActivated: sheetModel.openLockedFile() }
    }

    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })

    DropupSheetFrame {
        contentSpacing: 16
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            FFIcon { name: "ri-lock-line"; size: 20; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter }
            FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": FFTheme.primaryText }); text: "ADD UNLOCKABLE PERK" }
        }
        MintTextField { id: title; objectName: "perkTitleField"; label: "Visible Title"; hint: "Enter title for this perk"; initialText: sheetModel.initialTitle }
        MintTextField { id: description; objectName: "perkDescriptionField"; label: "Visible Description"; hint: "Enter a description for this perk"; multiLine: true; initialText: sheetModel.initialDescription }
        MintTextField {
            id: locked
            objectName: "perkLockedField"
            label: "Locked Content"
            hint: "Locked content for this perk"
            multiLine: true
            initialText: sheetModel.initialLockedContent
            onTextChanged: sheetModel.setLockedText(text)
        }
        FFText {
            width: parent ? parent.width : 0
            wrapMode: Text.Wrap
            style: root.noteStyle
            text: "Locked file (optional, Max 2GB). After upload is complete, an IPFS hash of the file will be appended to Locked Content field above"
        }
        MintPillButton {
            objectName: "lockedFileButton"
            text: (sheetModel.lockedFileUrl.length > 0 ? "Change" : "Choose") + " File"
            icon: "ri-file-upload-line"
            busy: sheetModel.uploading
            onActivated: sheetModel.chooseLockedFile()
        }
        LockedFileLine { objectName: "lockedFileLine" }
        FFText {
            width: parent ? parent.width : 0
            wrapMode: Text.Wrap
            style: root.noteStyle
            text: "Make unlockable accessible only to those who own collectibles for all select tiers"
        }
        MintPillButton {
            objectName: "gatingButton"
            text: "Unlockable Gating"
            icon: "ri-lock-unlock-line"
            onActivated: sheetModel.openGating()
        }
        LockedFileLine { objectName: "lockedFileLineBelowGating" }
        FFText {
            visible: sheetModel.uploading
            width: parent ? parent.width : 0
            horizontalAlignment: Text.AlignHCenter
            style: root.noteStyle
            text: "Uploading locked file. Please wait..."
        }
        DropupActionButton {
            id: save
            objectName: "savePerkButton"
            visible: !sheetModel.uploading
            accent: true
            text: "Save Perk"
            action: () => sheetModel.save(root, title.text, description.text, locked.text)
        }
    }
}
