import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Shares the public page of a song, album, playlist, profile, drop or
// collectible ("nft"): shows the address, copies it (with a toast) and hands a
// ready-made text to the system's share sheet. Stays open; returns no value.
Item {
    id: root

    property string entityType
    property string entityName
    property string link
    property ShareDropupModel model: null

    readonly property alias linkRow: row
    readonly property alias shareButton: button

    Component { id: ownModel; ShareDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ShareDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "shareTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: root.model ? root.model.title(root.entityType) : ""
        }
        FFText {
            objectName: "shareEntityName"
            width: parent.width
            topPadding: 6
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 15,
                "fontWeight": 300,
                "color": FFTheme.tertiary
            })
            text: root.entityName
        }
        Item { width: 1; height: 24 }
        FFText {
            objectName: "shareDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 12,
                "fontWeight": 300,
                "color": FFTheme.secondaryText
            })
            text: root.model ? root.model.description(root.entityType) : ""
        }
        Item { width: 1; height: 10 }
        ShareLinkRow {
            id: row
            link: root.link
            onCopy: root.model.copyLink(root, root.entityType, root.link)
        }
        Item { width: 1; height: 36 }
        SharePillButton {
            id: button
            objectName: "shareButton"
            label: root.model ? root.model.buttonLabel(root.entityType) : ""
            onTap: root.model.shareLink(root.entityType, root.link)
        }
    }
}
