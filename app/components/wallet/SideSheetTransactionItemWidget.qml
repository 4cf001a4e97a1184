pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One transaction of a wallet list (the History tab, the player's side
// sheet): a rounded card with the sender or listener, what was sent or paid
// for, the amount with its dollar value, the explorer links and the dates.
// A delegate of WalletTransactionRows: the rows derive what it shows and
// carry its taps. Plain items placed by hand, no layouts: a list of
// thousands makes and draws many of these while it scrolls.
Rectangle {
    id: root
    objectName: "sideSheetTransactionItem"

    required property WalletTransactionRows rows
    required property int index
    required property bool isSender
    required property bool isListenOrPlay
    required property bool isVideo
    required property string listenerAvatarUrl
    required property string artistAvatarUrl
    required property string titleText
    required property string counterpartText
    required property string amountText
    required property string dollarText
    required property string secondsText
    required property string transactionDateText
    required property string listenDateText
    required property bool datesDiffer
    required property string tooltipText
    required property var linkLabels

    readonly property string defaultPicture: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property real pad: 12

    implicitWidth: 380
    implicitHeight: pad + firstLine + 8 + secondLine + pad
    readonly property real firstLine: Math.max(24, title.height + 2 + counterpart.height, typeBlock.height)
    readonly property real secondLine: Math.max(amount.height + (dollars.visible ? 2 + dollars.height : 0),
                                                 links.height + 2 + date.height + (listenDate.visible ? 2 + listenDate.height : 0))
    radius: 24
    color: FFTheme.background1B
    // A failed picture shows the default one until the row shows another.
    onListenerAvatarUrlChanged: listener.failed = false
    onArtistAvatarUrlChanged: artist.failed = false
    // Kept for another row: its tooltip starts hidden.
    ListView.onPooled: typeBlock.toggled = false

    // The avatar: the listener's picture, or an arrow on red or green.
    Rectangle {
        id: avatar
        objectName: "transactionAvatar"
        x: root.pad
        y: root.pad
        width: 24
        height: 24
        radius: 12
        readonly property bool picture: root.listenerAvatarUrl !== "" && Utils.isImageUrlExtensionCheck(root.listenerAvatarUrl)
        // Unfilled under a picture; red or green behind the arrow.
        color: root.listenerAvatarUrl !== "" ? FFTheme.transparent : (root.isSender ? FFTheme.amountRed : FFTheme.amountGreen)
        FFIcon {
            objectName: "transactionAvatarArrow"
            anchors.centerIn: parent
            visible: !avatar.picture
            name: root.isSender ? "ri-arrow-right-up-line" : "ri-arrow-left-down-line"
            size: 12
            color: "white"
        }
    }
    VisualItemPlaceholderWidget {
        x: avatar.x
        y: avatar.y
        width: 24
        height: 24
        borderRadius: 12
        visible: avatar.picture && listener.status === Image.Loading
    }
    FFRoundedImage {
        id: listener
        x: avatar.x
        y: avatar.y
        width: 24
        height: 24
        radius: 12
        visible: avatar.picture && status === Image.Ready
        property bool failed: false
        sourceSize.width: 48
        sourceSize.height: 48
        source: !avatar.picture ? "" : (failed ? root.defaultPicture : root.listenerAvatarUrl)
        onStatusChanged: if (status === Image.Error) failed = true
    }

    Text {
        id: title
        objectName: "transactionTitle"
        x: avatar.x + avatar.width + 10
        y: root.pad
        width: typeBlock.x - 10 - x
        text: root.titleText
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: "RocGrotesk"
        font.pixelSize: 13
        color: "white"
    }
    Text {
        id: counterpart
        objectName: "transactionCounterpart"
        x: title.x
        y: title.y + title.height + 2
        width: Math.min(implicitWidth, root.width * 0.6)
        text: root.counterpartText
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: "RocGrotesk"
        font.pixelSize: 11
        font.weight: 300
        color: FFTheme.tertiary
        FFTapArea { anchors.fill: parent; onActivated: root.rows.openCounterpart(root.index) }
    }
    FFRoundedImage {
        id: artist
        x: counterpart.x + counterpart.width + 4
        y: counterpart.y + (counterpart.height - height) / 2
        width: 15
        height: 15
        radius: 7.5
        visible: root.isListenOrPlay
        property bool failed: false
        sourceSize.width: 30
        sourceSize.height: 30
        source: !root.isListenOrPlay ? "" : (root.artistAvatarUrl === "" || !Utils.isImageUrlExtensionCheck(root.artistAvatarUrl) || failed
                                             ? root.defaultPicture : root.artistAvatarUrl)
        onStatusChanged: if (status === Image.Error) failed = true
        VisualItemPlaceholderWidget { anchors.fill: parent; borderRadius: 7.5; visible: artist.status === Image.Loading }
    }

    // The type block, with its tooltip.
    Item {
        id: typeBlock
        objectName: "transactionTypeBlock"
        property bool toggled: false
        x: root.width - root.pad - width
        y: root.pad
        width: Math.max(glyph.implicitWidth, seconds.visible ? seconds.implicitWidth : 0)
        height: glyph.implicitHeight + (seconds.visible ? 2 + seconds.implicitHeight : 0)
        Text {
            id: glyph
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property string icon: root.isListenOrPlay ? (root.isVideo ? "ri-movie-2-line" : "ri-headphone-line")
                                                               : (root.isSender ? "ri-arrow-right-up-line" : "ri-arrow-left-down-line")
            text: Icons.glyph(icon)
            font.family: Icons.family(icon)
            font.pixelSize: 12
            color: "white"
        }
        Text {
            id: seconds
            anchors.horizontalCenter: parent.horizontalCenter
            y: glyph.implicitHeight + 2
            visible: root.isListenOrPlay
            text: root.secondsText
            font.pixelSize: 9
            color: FFTheme.tertiary
        }
        ToolTip.text: root.tooltipText
        ToolTip.visible: toggled
        FFTapArea {
            anchors.fill: parent
            onActivated: {
                HapticFeedback.lightImpact()
                typeBlock.toggled = !typeBlock.toggled
            }
        }
    }

    Text {
        id: amount
        objectName: "transactionAmount"
        x: root.pad
        y: root.pad + root.firstLine + 8
        width: links.x - 10 - x
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: root.amountText
        font.family: "NotoSans"
        font.pixelSize: 12
        color: root.isSender ? FFTheme.amountRed : FFTheme.amountGreen
    }
    Text {
        id: dollars
        objectName: "transactionDollars"
        x: amount.x
        y: amount.y + amount.height + 2
        visible: root.dollarText !== ""
        text: root.dollarText
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: FFTheme.tertiary
    }

    Row {
        id: links
        x: root.width - root.pad - width
        y: amount.y
        spacing: 4
        // Counted, not the list itself: a row kept for another row with as
        // many links keeps its link items and only their texts change.
        Repeater {
            model: root.linkLabels.length
            delegate: Text {
                id: link
                objectName: "transactionLink"
                required property int index
                text: (root.linkLabels[index] !== undefined && root.linkLabels[index] !== null) ? root.linkLabels[index] : ""
                font.pixelSize: 10
                font.underline: true
                color: "white"
                FFTapArea { anchors.fill: parent; onActivated: root.rows.openLink(root.index, link.index) }
            }
        }
    }
    Text {
        id: date
        objectName: "transactionDate"
        x: root.width - root.pad - width
        y: links.y + links.height + 2
        text: root.transactionDateText
        font.pixelSize: 10
        color: FFTheme.tertiary
        FFTapArea { anchors.fill: parent; onActivated: root.rows.showCompletedText(root.index) }
    }
    Text {
        id: listenDate
        x: root.width - root.pad - width
        y: date.y + date.height + 2
        visible: root.datesDiffer
        text: root.listenDateText
        font.pixelSize: 10
        color: FFTheme.tertiary
        FFTapArea { anchors.fill: parent; onActivated: root.rows.showStreamedText(root.index) }
    }
}
