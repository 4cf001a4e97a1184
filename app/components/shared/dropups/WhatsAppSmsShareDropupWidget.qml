import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Shares one address with the caller's title and message: shows it, copies
// it (with a toast) and hands it to the system's share sheet. Stays open;
// returns no value.
Item {
    id: root

    property string title
    property string message
    property string url
    property WhatsAppSmsShareDropupModel model: null

    readonly property alias linkRow: row
    readonly property alias shareButton: button

    Component { id: ownModel; WhatsAppSmsShareDropupModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "WhatsAppSmsShareDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "shareTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: root.title
        }
        FFText {
            objectName: "shareMessage"
            width: parent.width
            topPadding: 6
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": 15,
                "fontWeight": 300,
                "color": FFTheme.tertiary
            })
            text: root.message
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
            text: root.model ? root.model.description : ""
        }
        Item { width: 1; height: 10 }
        ShareLinkRow {
            id: row
            link: root.url
            glyphColor: FFTheme.secondary
            onCopy: root.model.copyUrl(root, root.url)
        }
        Item { width: 1; height: 36 }
        SharePillButton {
            id: button
            objectName: "shareButton"
            label: "Share"
            fill: FFTheme.shareButtonBackground
            glyphColor: "white"
            onTap: root.model.shareUrl(root.url)
        }
    }
}
