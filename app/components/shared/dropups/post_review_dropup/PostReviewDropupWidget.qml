import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Rates an entity with one to five stars and an optional text, and posts
// the review. Closes itself after the platform has taken it.
Item {
    id: root

    property string entityType
    property var entityId
    property var entityJson: null
    property var entityParentJSON: null

    readonly property alias model: sheetModel
    readonly property alias postButton: button
    readonly property alias reviewField: reviewText
    readonly property alias stars: ratingBar

    PostReviewDropupModel {
        id: sheetModel
        entityType: root.entityType
        entityId: root.entityId
        entityJson: root.entityJson
        entityParentJSON: root.entityParentJSON
    }

    DropupSheetFrame {
        FFText {
            objectName: "postReviewTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22, "color": "white" })
            text: "Leave a review"
        }
        Item { width: 1; height: 14 }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                         { "fontSize": 14, "color": FFTheme.secondaryText })
            text: "Set a rating"
        }
        Item { width: 1; height: 10 }
        StarRatingBar {
            id: ratingBar
            objectName: "postReviewStars"
            anchors.horizontalCenter: parent.horizontalCenter
            rating: sheetModel.rating
            starSize: 36
            interactive: true
            onRated: (stars) => sheetModel.rating = stars
        }
        Item { width: 1; height: 24 }
        SheetTextField {
            id: reviewText
            objectName: "postReviewText"
            width: parent.width
            multiLine: true
            maximumLines: 12
            controller: sheetModel.reviewController
            hint: "Write your review..."
        }
        Item { width: 1; height: 20 }
        DropupActionButton {
            id: button
            objectName: "postReviewButton"
            text: "Post Review"
            action: () => new Promise(done => sheetModel.postReviewTask().then(done))
        }
    }
}
