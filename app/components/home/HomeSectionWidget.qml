import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// One home section: its title with "View More" and a row of listing cards
// (placeholders until the first data), with arrows that scroll the row.
// It hides when it holds an empty list.
Item {
    id: root

    property homeSection section
    // The page the cards tell when their full-screen viewer opens and closes.
    property ListingPageContext pageContext: null
    readonly property HomeSectionModel model: sectionModel
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real rowHeight: sectionModel.hasListings
        ? (sectionModel.isFanFeed ? GlobalConstants.fanFeedListingCardParentWrapperHeight
                                  : GlobalConstants.standardListingCardParentWrapperHeight) + 20
        : GlobalConstants.standardListingCardParentWrapperHeight

    signal sectionLoaded()
    signal listingsLoaded(var listings)

    width: parent ? parent.width : 0
    visible: !sectionModel.isHidden
    implicitHeight: visible ? heading.height + rowHeight + 8 : 0

    HomeSectionModel {
        id: sectionModel
        view: root
        section: root.section
        onSectionLoaded: root.sectionLoaded()
        onListingsLoaded: listings => root.listingsLoaded(listings)
    }
    Component.onCompleted: sectionModel.start()

    Item {
        id: heading
        width: parent.width
        height: 36
        Text {
            objectName: "homeSectionTitle"
            anchors.left: parent.left
            anchors.leftMargin: GlobalConstants.pageLeftRightPadding
            anchors.right: viewMore.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: sectionModel.title
            font.family: "RocGrotesk"
            font.pixelSize: root.large ? 20 : 18
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
            color: FFTheme.primaryText
        }
        Text {
            id: viewMore
            objectName: "homeSectionViewMore"
            anchors.right: parent.right
            anchors.rightMargin: GlobalConstants.pageLeftRightPadding
            anchors.verticalCenter: parent.verticalCenter
            text: "View More"
            font.family: "RocGrotesk"
            font.pixelSize: 13
            color: FFTheme.secondaryText
            TapHandler { onTapped: sectionModel.viewMore() }
        }
    }

    ListView {
        id: placeholders
        objectName: "homeSectionPlaceholders"
        anchors.top: heading.bottom
        width: parent.width
        height: root.rowHeight
        visible: !sectionModel.hasListings
        orientation: ListView.Horizontal
        interactive: false
        leftMargin: GlobalConstants.pageLeftRightPadding
        spacing: 8
        model: sectionModel.hasListings ? 0 : Math.max(1, Utils.calculateDefaultListingsCountForGrid())
        delegate: ListingCardPlaceholderWidget {
            id: placeholder
            width: GlobalConstants.standardListingCardWidth
            height: placeholder.ListView.view ? placeholder.ListView.view.height : 0
        }
    }

    HomeSectionCards {
        id: cards
        objectName: "homeSectionRow"
        anchors.top: heading.bottom
        width: parent.width
        height: root.rowHeight
        visible: sectionModel.hasListings
        orientation: ListView.Horizontal
        clip: true
        leftMargin: GlobalConstants.pageLeftRightPadding
        rightMargin: GlobalConstants.pageLeftRightPadding
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        listings: sectionModel.listings
        pageContext: root.pageContext
        model: cards.listings
        delegate: Item {
            id: cell
            required property int index
            readonly property HomeSectionCards row: cell.ListView.view as HomeSectionCards
            width: GlobalConstants.standardListingCardWidth
            height: cell.row ? cell.row.height : 0
            ListingCardWidget {
                anchors.fill: parent
                listings: (cell.row?.listings !== undefined && cell.row?.listings !== null) ? cell.row?.listings : null
                index: cell.index
                pageContext: (cell.row?.pageContext !== undefined && cell.row?.pageContext !== null) ? cell.row?.pageContext : null
            }
        }

        // Until the row first scrolls, the right arrow shows whatever its width.
        property bool scrolled: false
        onMovementStarted: cards.scrolled = true

        function scrollBy(step) {
            cards.scrolled = true
            const target = Math.max(originX - leftMargin,
                                    Math.min(contentX + step, originX + contentWidth + rightMargin - width))
            scrollAnimation.to = target
            scrollAnimation.restart()
        }
        NumberAnimation on contentX {
            id: scrollAnimation
            running: false
            duration: 300
            easing.type: Easing.InOutQuad
        }
    }

    CarouselScrollArrowButtonWidgetWidget {
        objectName: "homeSectionLeftArrow"
        visible: sectionModel.hasListings && cards.contentX > cards.originX - cards.leftMargin + 0.5
        anchors.left: parent.left
        anchors.leftMargin: 4
        y: cards.y + (cards.height - height) / 2
        icon: "ri-arrow-left-s-line"
        onPressed: cards.scrollBy(-200)
    }
    CarouselScrollArrowButtonWidgetWidget {
        objectName: "homeSectionRightArrow"
        visible: sectionModel.hasListings
                 && (!cards.scrolled
                     || cards.contentX < cards.originX + cards.contentWidth + cards.rightMargin - cards.width - 0.5)
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: cards.y + (cards.height - height) / 2
        icon: "ri-arrow-right-s-line"
        onPressed: cards.scrollBy(200)
    }
}
