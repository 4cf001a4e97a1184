import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bar of one fan-mail conversation: the back button (unless
// hideBackButton), the other party's picture, name and status line
// ("typing..." while they type), and the more-actions glyph at the right.
AppBarFrame {
    id: root

    // The other party of the conversation.
    property fanMailProfile profile
    property bool isTyping: false
    property bool hideBackButton: false
    property FanmailAppBarModel model: null

    // The more-actions glyph, for the guided tour to point at.
    readonly property Item moreActionsButtonKey: moreActions
    readonly property alias barState: fanmail
    readonly property alias backButton: back

    signal moreActionsTapped()

    narrowToolbarHeight: 66
    contentHeight: 50

    FanmailAppBarState {
        id: fanmail
        profile: root.profile
        isTypingParameter: root.isTyping
    }

    Component { id: ownModel; FanmailAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "FanmailAppBarModel") || ownModel.createObject(root)

    Item {
        id: row
        width: parent.width
        height: root.contentHeight
        anchors.verticalCenter: parent.verticalCenter

        BackButtonWidget {
            id: back
            // The bar hands its back button its own model.
            model: root.model ? root.model.backButtonModel : null
            visible: !root.hideBackButton
            anchors.verticalCenter: parent.verticalCenter
        }

        Row {
            id: profileBlock
            objectName: "fanmailProfileBlock"
            x: root.hideBackButton ? 0 : back.width + 15
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Item {
                id: avatar
                objectName: "fanmailAvatar"
                width: 50
                height: 50

                FFRoundedImage {
                    id: picture
                    objectName: "fanmailPicture"
                    // A picture that cannot be loaded gives way to the default artwork.
                    property bool failed: false
                    readonly property bool loading: status === Image.Loading
                    anchors.fill: parent
                    radius: 25
                    visible: !loading
                    asynchronous: false
                    sourceSize: Qt.size(100, 100)
                    source: failed ? fanmail.defaultAvatarSource : fanmail.avatarSource
                    onStatusChanged: if (status === Image.Error && !failed) failed = true
                    Connections {
                        target: fanmail
                        function onChanged() { picture.failed = false }
                    }
                }

                VisualItemPlaceholderWidget {
                    anchors.fill: parent
                    borderRadius: 50
                    visible: picture.loading
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                FFText {
                    objectName: "fanmailName"
                    width: Math.min(implicitWidth, WindowMetrics.windowSize.width * 0.5)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 17 })
                    text: fanmail.name
                }
                FFText {
                    objectName: "fanmailStatus"
                    width: Math.min(implicitWidth, WindowMetrics.windowSize.width * 0.5)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                        "fontSize": 12,
                        "fontWeight": 300,
                        "color": FFTheme.secondaryText
                    })
                    text: fanmail.statusLine
                }
            }
        }

        FFTapArea {
            anchors.fill: profileBlock
            onActivated: fanmail.openProfile()
        }

        Text {
            id: moreActions
            objectName: "fanmailMoreActions"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Icons.glyph("ri-more-2-line")
            font.family: Icons.family("ri-more-2-line")
            font.pixelSize: 22
            color: FFTheme.secondaryText
            textFormat: Text.PlainText

            FFTapArea {
                anchors.fill: parent
                onActivated: root.moreActionsTapped()
            }
        }
    }
}
