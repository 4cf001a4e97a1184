import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// The reviews of one song, album, playlist, profile or video: the entity,
// its average and count, the reviews twelve at a time as the list scrolls,
// and "Leave a review" for an entity that is not the user's own.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.reviews
    property string entityType
    property var entityId
    property var entityJson: null
    property var entityParentJSON: null

    readonly property alias model: screenModel
    readonly property alias list: scroller
    readonly property alias leaveReviewButton: leaveReview

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()

    ReviewsScreenModel {
        id: screenModel
        view: page
        entityType: page.entityType
        entityId: page.entityId
        entityJson: page.entityJson
        entityParentJSON: page.entityParentJSON
    }

    CenteredAppBarWidget {
        id: titleBar
        title: screenModel.title
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    Flickable {
        id: scroller
        objectName: "reviewsList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttonArea.top
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 30
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: {
            if (screenModel.hasReply && ScrollUtils.isReadyForInfiniteScroll(scroller))
                screenModel.loadMoreData()
        }

        FFSpinner {
            objectName: "reviewsLoading"
            visible: !screenModel.hasReply
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: 28
            height: 28
        }

        ReviewsColumn {
            id: body
            screen: screenModel
            entityType: page.entityType
            visible: screenModel.hasReply
            x: page.sidePadding
            y: 10
            width: scroller.width - 2 * page.sidePadding
            spacing: 8

            FFText {
                objectName: "reviewsEntityName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 22 })
                text: screenModel.entityName
            }
            FFText {
                objectName: "reviewsSubtitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                             { "fontSize": 14, "color": FFTheme.secondaryText })
                text: screenModel.subtitle
            }
            StarRatingBar {
                objectName: "reviewsAverage"
                anchors.horizontalCenter: parent.horizontalCenter
                rating: screenModel.rating
                starSize: 26
                filledColor: FFTheme.goldenColor
            }
            FFText {
                objectName: "reviewsCount"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                             { "fontSize": 13, "color": FFTheme.text87 })
                text: screenModel.countText
            }
            Item { width: 1; height: 10 }
            Repeater {
                objectName: "reviewItems"
                model: screenModel.reviews
                delegate: ReviewItemWidget {
                    id: reviewItem
                    required property var modelData
                    readonly property ReviewsColumn list: reviewItem.parent as ReviewsColumn
                    width: reviewItem.list ? reviewItem.list.width : 0
                    entityType: (reviewItem.list?.entityType !== undefined && reviewItem.list?.entityType !== null) ? reviewItem.list?.entityType : ""
                    review: reviewItem.modelData
                    deleteAction: (reviewId) => new Promise(done => reviewItem.list.screen.deleteReviewTask(reviewId).then(done))
                }
            }
            FFSpinner {
                objectName: "reviewsLoadingMore"
                visible: screenModel.loading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 22
                height: 22
                strokeWidth: 2
            }
        }
    }

    Item {
        id: buttonArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: leaveReview.visible ? leaveReview.height + 30 : 0

        FFButtonWidget {
            id: leaveReview
            objectName: "leaveReviewButton"
            visible: screenModel.showLeaveReviewButton
            anchors.verticalCenter: parent.verticalCenter
            x: GlobalConstants.isLargeScreen ? parent.width - width - page.sidePadding : page.sidePadding
            width: GlobalConstants.isLargeScreen ? 0.3 * WindowMetrics.windowSize.width : parent.width - 2 * page.sidePadding
            text: "Leave a review"
            action: () => new Promise(done => screenModel.openPostReviewTask().then(done))
            showLoadingIndicator: false
            icon: Component {
                FFIcon {
                    name: "ri-edit-line"
                    size: 18
                    color: FFTheme.primaryButtonText
                }
            }
            options: FFButtonOptions {
                height: 48
                color: FFTheme.primaryButtonBackground
                textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, {
                    "fontSize": 15,
                    "fontWeight": 400,
                    "color": FFTheme.primaryButtonText
                })
                borderRadius: 45
                iconPadding: ({ "end": 8 })
            }
        }
    }
}
