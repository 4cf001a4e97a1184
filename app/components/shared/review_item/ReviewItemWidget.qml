import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One review: the reviewer's picture and name (a tap opens their profile),
// the reviewed entity when it is not the screen's own, the stars and date,
// the text, and "Delete" where the platform allows it.
Item {
    id: root

    // The screen's entity type word.
    property string entityType
    property reviewRow review
    // Called with the review's id; asks first and deletes.
    property var deleteAction: null

    readonly property alias model: itemModel
    readonly property alias deleteButton: deleteText

    width: parent ? parent.width : 400
    implicitHeight: Math.max(avatar.height, lines.implicitHeight) + 24

    ReviewItemModel {
        id: itemModel
        entityType: root.entityType
        review: root.review
    }

    MediaArtworkVisual {
        id: avatar
        objectName: "reviewerAvatar"
        x: 0
        y: 12
        width: 60
        height: 60
        radius: 30
        url: itemModel.avatarUrl
        FFTapArea {
            anchors.fill: parent
            onActivated: itemModel.openReviewer()
        }
    }

    Column {
        id: lines
        x: avatar.width + 14
        y: 12
        width: root.width - x
        spacing: 5

        FFText {
            objectName: "reviewerName"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "fontWeight": 500 })
            text: itemModel.reviewerName
            FFTapArea {
                anchors.fill: parent
                onActivated: itemModel.openReviewer()
            }
        }
        FFText {
            objectName: "reviewedEntity"
            visible: itemModel.entityLine.length > 0
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { "fontSize": 12, "color": FFTheme.text87 })
            text: itemModel.entityLine
        }
        Item {
            width: parent.width
            height: 18
            StarRatingBar {
                objectName: "reviewStars"
                anchors.verticalCenter: parent.verticalCenter
                rating: itemModel.stars
                starSize: 14
            }
            FFText {
                objectName: "reviewDate"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width / 2)
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                             { "fontSize": 12, "color": FFTheme.secondaryText })
                text: itemModel.date
            }
        }
        FFText {
            objectName: "reviewText"
            visible: itemModel.reviewText.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
            text: itemModel.reviewText
        }
        Item {
            visible: itemModel.canDelete
            width: parent.width
            height: 22
            FFText {
                id: deleteText
                objectName: "deleteReview"
                visible: !itemModel.deleting
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                             { "fontSize": 13, "color": FFTheme.amountRed })
                text: "Delete"
            }
            FFSpinner {
                objectName: "deletingReview"
                visible: itemModel.deleting
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                strokeWidth: 2
            }
            FFTapArea {
                objectName: "deleteTapArea"
                anchors.right: parent.right
                width: 70
                height: parent.height
                onActivated: itemModel.tapDelete(() => root.deleteAction ? root.deleteAction(itemModel.reviewId) : undefined)
            }
        }
    }
}
