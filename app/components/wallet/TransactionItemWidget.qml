pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One transaction of the wallet's History tab: a rounded card with the
// sender or listener (whose avatar and name open their profile when the
// listen was someone else's), what was sent or paid for, the amount with its
// dollar value or a collectible's memo, the explorer links and the dates.
// A delegate of WalletTransactionRows: the rows derive what it shows and
// carry its taps. Plain items placed by hand, no layouts: a long history
// makes and draws many of these while it scrolls.
Rectangle {
    id: root
    objectName: "transactionItem"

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
    required property string listenerName
    required property bool isNft
    required property string memo

    readonly property string defaultPicture: "qrc:/ondrix/images/default_music_listing.svg"
    readonly property real pad: 14
    readonly property real avatarSize: 32
    readonly property real iconSize: 16
    readonly property string mediaIcon: isVideo ? "ri-movie-2-line" : "ri-headphone-line"

    implicitWidth: 380
    implicitHeight: pad + firstLine + 8 + secondLine + pad
    readonly property real firstLine: Math.max(avatarSize, (listener.visible ? listener.height + 2 : 0) + title.height + 2 + counterpart.height, typeBlock.height)
    readonly property real secondLine: Math.max((root.isNft ? memoText.height : amount.height) + (dollars.visible ? 2 + dollars.height : 0),
                                                 linkStrip.height + 2 + date.height + (listenDate.visible ? 2 + listenDate.height : 0))
    radius: 36
    color: FFTheme.background1B
    // A failed picture shows the default one until the row shows another.
    onListenerAvatarUrlChanged: listenerPicture.failed = false
    onArtistAvatarUrlChanged: artist.failed = false
    // Kept for another row: its tooltip starts hidden.
    ListView.onPooled: typeBlock.toggled = false

    // The avatar: the listener's picture, or an arrow on red or green.
    Rectangle {
        id: avatar
        x: root.pad
        y: root.pad
        width: root.avatarSize
        height: root.avatarSize
        radius: root.avatarSize / 2
        readonly property bool picture: root.listenerAvatarUrl !== "" && Utils.isImageUrlExtensionCheck(root.listenerAvatarUrl)
        // Unfilled under a picture; red or green behind the arrow.
        color: root.listenerAvatarUrl !== "" ? FFTheme.transparent : (root.isSender ? FFTheme.amountRed : FFTheme.amountGreen)
        FFIcon {
            anchors.centerIn: parent
            visible: !avatar.picture
            name: root.isSender ? "ri-arrow-right-up-line" : "ri-arrow-left-down-line"
            size: 16
            color: "white"
        }
        FFTapArea {
            objectName: "transactionAvatar"
            anchors.fill: parent
            focusable: root.listenerName !== ""
            onActivated: root.rows.openListener(root.index)
        }
    }
    VisualItemPlaceholderWidget {
        x: avatar.x
        y: avatar.y
        width: root.avatarSize
        height: root.avatarSize
        borderRadius: root.avatarSize / 2
        visible: avatar.picture && listenerPicture.status === Image.Loading
    }
    FFRoundedImage {
        id: listenerPicture
        x: avatar.x
        y: avatar.y
        width: root.avatarSize
        height: root.avatarSize
        radius: root.avatarSize / 2
        visible: avatar.picture && status === Image.Ready
        property bool failed: false
        sourceSize.width: 64
        sourceSize.height: 64
        source: !avatar.picture ? "" : (failed ? root.defaultPicture : root.listenerAvatarUrl)
        onStatusChanged: if (status === Image.Error) failed = true
    }

    Text {
        id: listener
        objectName: "transactionListener"
        x: avatar.x + avatar.width + 10
        y: root.pad
        width: Math.min(implicitWidth, WindowMetrics.windowSize.width * 0.8, typeBlock.x - 10 - x)
        visible: root.listenerName !== ""
        height: visible ? implicitHeight : 0
        text: root.listenerName
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        font.family: "RocGrotesk"
        font.pixelSize: 12
        color: "white"
        FFTapArea { anchors.fill: parent; enabled: listener.visible; onActivated: root.rows.openListener(root.index) }
    }

    Text {
        id: title
        objectName: "transactionTitle"
        x: avatar.x + avatar.width + 10
        y: root.pad + (listener.visible ? listener.height + 2 : 0)
        width: Math.min(implicitWidth, WindowMetrics.windowSize.width * 0.8, typeBlock.x - 10 - x)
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
        width: Math.min(implicitWidth, WindowMetrics.windowSize.width * 0.8, typeBlock.x - 14 - (root.isListenOrPlay ? artist.width : 0) - x)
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
        width: 16
        height: 16
        radius: 8
        visible: root.isListenOrPlay
        property bool failed: false
        sourceSize.width: 32
        sourceSize.height: 32
        source: !root.isListenOrPlay ? "" : (root.artistAvatarUrl === "" || !Utils.isImageUrlExtensionCheck(root.artistAvatarUrl) || failed
                                             ? root.defaultPicture : root.artistAvatarUrl)
        onStatusChanged: if (status === Image.Error) failed = true
        VisualItemPlaceholderWidget { anchors.fill: parent; borderRadius: 8; visible: artist.status === Image.Loading }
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
            readonly property string icon: root.isListenOrPlay ? root.mediaIcon
                                                               : (root.isSender ? "ri-arrow-right-up-line" : "ri-arrow-left-down-line")
            text: Icons.glyph(icon)
            font.family: Icons.family(icon)
            font.pixelSize: root.iconSize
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
        width: linkStrip.x - 10 - x
        visible: !root.isNft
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
        // A collectible's has no amount line above it, its memo below.
        y: root.isNft ? amount.y : amount.y + amount.height + 2
        visible: root.dollarText !== ""
        text: root.dollarText
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: FFTheme.tertiary
    }

    // A collectible's transfer shows its memo in place of an amount.
    Text {
        id: memoText
        objectName: "transactionMemo"
        x: root.pad
        y: dollars.visible ? dollars.y + dollars.height + 2 : amount.y
        width: linkStrip.x - 10 - x
        visible: root.isNft
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: root.memo
        font.family: "RocGrotesk"
        font.pixelSize: 12
        color: "white"
    }

    // The links, right-aligned; a long run of them scrolls sideways.
    Flickable {
        id: linkStrip
        objectName: "transactionLinks"
        x: root.width - root.pad - width
        y: amount.y
        width: Math.min(links.implicitWidth, root.width * 0.45)
        height: links.implicitHeight
        contentWidth: links.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        clip: true
    Row {
        id: links
        spacing: 4
        // Counted, not the list itself: a row kept for another row with as
        // many links keeps its link items and only their texts change.
        Repeater {
            model: root.linkLabels ? root.linkLabels.length : 0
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
    }
    Text {
        id: date
        objectName: "transactionDate"
        x: root.width - root.pad - width
        y: linkStrip.y + linkStrip.height + 2
        text: root.transactionDateText
        font.pixelSize: 10
        color: FFTheme.tertiary
        FFTapArea { anchors.fill: parent; onActivated: root.rows.showCompletedText(root.index) }
    }
    Item {
        id: listenDate
        objectName: "transactionListenDate"
        x: root.width - root.pad - width
        y: date.y + date.height + 2
        width: listenDateRow.implicitWidth
        height: listenDateRow.implicitHeight
        visible: root.datesDiffer
        Row {
            id: listenDateRow
            spacing: 3
            FFIcon {
                objectName: "transactionListenIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.mediaIcon
                size: 10
                color: FFTheme.tertiary
            }
            Text {
                text: root.listenDateText
                font.pixelSize: 10
                color: FFTheme.tertiary
            }
        }
        FFTapArea { anchors.fill: parent; onActivated: root.rows.showStreamedText(root.index) }
    }
}
