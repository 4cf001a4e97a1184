import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The drop header: the cover image, the description, "Minting in
// progress..." (with a refresh every 10 s) or the countdown, and for a
// private drop that has not started the notice sign-up and password entry.
Column {
    id: root

    property collectibleDrop drop
    // The drop page's handle: refreshDrop() and the password check.
    property var refreshDrop: null

    readonly property DropDetailsModel model: details

    width: parent ? parent.width : 300
    spacing: 25

    DropDetailsModel { id: details; view: root; drop: root.drop; handle: root.refreshDrop }

    DropVisualItemWidget {
        objectName: "dropCoverImage"
        visible: details.defaultImage !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        defaultImage: details.defaultImage
        offeredWidth: WindowMetrics.windowSize.width
        offeredHeight: 130
    }
    Flickable {
        width: root.width
        height: Math.min(200, descriptionText.implicitHeight)
        contentHeight: descriptionText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator { objectName: "dropDescriptionIndicator" }
        Text {
            id: descriptionText
            objectName: "dropDescription"
            width: root.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: details.description
            color: FFTheme.tertiary
            lineHeight: 1.5
            font.family: FFTheme.fontFamily
            font.pixelSize: 13
        }
    }
    Text {
        objectName: "mintingInProgress"
        visible: !details.mintProcessed
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "Minting in progress..."
        color: FFTheme.amountGreen
        font.family: FFTheme.fontFamily
        font.pixelSize: 18
    }
    Loader {
        width: root.width
        active: details.mintProcessed
        visible: active
        sourceComponent: DropTimeLeftWidget { drop: root.drop; refreshDrop: root.refreshDrop }
    }
    Loader {
        width: root.width
        active: details.showNotification
        visible: active
        sourceComponent: DropNotificationWidget { drop: root.drop; refreshDrop: root.refreshDrop }
    }
}
