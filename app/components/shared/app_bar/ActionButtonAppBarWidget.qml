import QtQuick
import Ondrix.Kit
import Ondrix.Components

// The bar of the two minting screens: the back button and the title (18,
// shrinking to 12), and, with showActionButton, a round action with a label
// at the right whose tap emits actionTapped().
AppBarFrame {
    id: root

    property string title
    property Component actionIcon: null
    // A catalogue icon drawn in the action's circle when no actionIcon is given.
    property string actionIconName
    property color actionIconColor: FFTheme.primaryText
    property string actionText
    property bool showActionButton: false
    property ActionButtonAppBarModel model: null

    // The action's column, for the guided tour to point at.
    readonly property Item actionButtonKey: action
    readonly property alias backButton: back

    signal actionTapped()
    readonly property alias titleText: titleLabel

    preferredHeight: 78
    narrowToolbarHeight: showActionButton ? 74 : 66
    contentHeight: Math.max(back.height, action.visible ? action.implicitHeight : 0)

    Component { id: ownModel; ActionButtonAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ActionButtonAppBarModel") || ownModel.createObject(root)

    Item {
        id: row
        width: parent.width
        height: root.contentHeight
        anchors.verticalCenter: parent.verticalCenter

        BackButtonWidget {
            id: back
            // The bar hands its back button its own model.
            model: root.model ? root.model.backButtonModel : null
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            id: titleLabel
            objectName: "appBarTitle"
            x: back.width + 20
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - x - 8 - (action.visible ? action.width : 0))
            height: 30
            verticalAlignment: Text.AlignVCenter
            readonly property var style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            font: style.font
            color: style.color
            textFormat: Text.PlainText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
            text: root.title
        }

        Column {
            id: action
            objectName: "appBarAction"
            visible: root.showActionButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 35
                height: 35
                radius: 17.5
                color: "transparent"
                border.color: FFTheme.tertiary
                border.width: 1
                Loader {
                    anchors.centerIn: parent
                    sourceComponent: root.actionIcon
                }
                FFIcon {
                    objectName: "appBarActionIcon"
                    visible: root.actionIcon === null && root.actionIconName.length > 0
                    anchors.centerIn: parent
                    name: root.actionIconName
                    size: 16
                    color: root.actionIconColor
                }
            }
            FFText {
                objectName: "appBarActionText"
                anchors.horizontalCenter: parent.horizontalCenter
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 10, "fontWeight": 300 })
                text: root.actionText
            }
        }

        FFTapArea {
            objectName: "appBarActionArea"
            anchors.fill: action
            enabled: action.visible
            cursorShape: Qt.PointingHandCursor
            onActivated: root.actionTapped()
        }
    }
}
