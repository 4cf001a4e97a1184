import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bar of most secondary pages: the back button, the title and, when it
// is neither absent nor "", a grey second line; `icon` at the right when given
// (or, for a plain glyph of the kit, `iconName`).
AppBarFrame {
    id: root

    required property string title
    property var subTitle: null
    property Component icon: null
    // A glyph of the kit's catalogue drawn where `icon` would be, when no `icon` is given.
    property string iconName: ""
    property SubtitleAppBarModel model: null

    readonly property bool hasSubtitle: subTitle !== null && subTitle !== undefined && String(subTitle) !== ""
    readonly property bool alignTop: large && hasSubtitle
    readonly property alias backButton: back
    readonly property alias titleText: titleLabel
    readonly property alias subtitleText: subtitleLabel

    preferredHeight: GlobalConstants.appBarHeightWithAllowance
    narrowToolbarHeight: 66
    contentHeight: Math.max(back.height, texts.implicitHeight, iconLoader.item ? (iconLoader.item as Item).implicitHeight : 0)

    Component { id: ownModel; SubtitleAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "SubtitleAppBarModel") || ownModel.createObject(root)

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
            width: Math.max(0, row.width - x - (iconLoader.item ? (iconLoader.item as Item).implicitWidth + 15 : 0))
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
                text: root.hasSubtitle ? String(root.subTitle) : ""
                // Takes the tap and does nothing with it.
                MouseArea { anchors.fill: parent }
            }
        }

        Loader {
            id: iconLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            active: root.icon !== null || root.iconName !== ""
            sourceComponent: root.icon !== null ? root.icon : namedIcon
            onLoaded: if (root.icon === null) (item as FFIcon).name = Qt.binding(() => root.iconName)
        }
        Component {
            id: namedIcon
            FFIcon { objectName: "appBarIcon"; size: 22; color: FFTheme.primaryText }
        }
    }
}
