import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The bar of the library, activity, more-listings and profile playlists: the
// back button, the title and an optional second line, and `actionWidget`
// at the right, aligned to the top.
AppBarFrame {
    id: root

    required property string title
    property var subtitle: null
    required property Component actionWidget
    property SubtitleActionButtonAppBarModel model: null

    readonly property bool hasSubtitle: subtitle !== null && subtitle !== undefined && String(subtitle) !== ""
    readonly property bool alignTop: large && hasSubtitle
    readonly property alias backButton: back
    readonly property alias titleText: titleLabel
    readonly property alias subtitleText: subtitleLabel
    readonly property alias actionItem: actionLoader

    narrowToolbarHeight: 66
    contentHeight: Math.max(back.height, texts.implicitHeight, actionLoader.item ? (actionLoader.item as Item).implicitHeight : 0)

    Component { id: ownModel; SubtitleActionButtonAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "SubtitleActionButtonAppBarModel") || ownModel.createObject(root)

    Item {
        id: row
        width: parent.width
        height: root.contentHeight
        anchors.verticalCenter: parent.verticalCenter

        BackButtonWidget {
            id: back
            y: root.alignTop ? 0 : (row.height - height) / 2
        }

        Column {
            id: texts
            x: back.width + 20
            y: root.alignTop ? 0 : (row.height - implicitHeight) / 2
            width: Math.max(0, row.width - x - (actionLoader.item ? (actionLoader.item as Item).implicitWidth + 15 : 0))
            spacing: 5

            FFText {
                id: titleLabel
                objectName: "appBarTitle"
                width: parent.width
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
                text: root.title
            }
            FFText {
                id: subtitleLabel
                objectName: "appBarSubtitle"
                visible: root.hasSubtitle
                width: parent.width
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                    "fontSize": 12,
                    "fontWeight": 300,
                    "color": FFTheme.tertiary
                })
                text: root.hasSubtitle ? String(root.subtitle) : ""
            }
        }

        Loader {
            id: actionLoader
            anchors.right: parent.right
            y: 0
            sourceComponent: root.actionWidget
        }
    }
}
