import QtQuick
import Ondrix.Common
import Ondrix.Components
import Ondrix.Kit

// The card-shaped skeleton a grid shows while it loads.
Item {
    id: root

    implicitWidth: GlobalConstants.standardListingCardWidth
    implicitHeight: GlobalConstants.standardListingCardParentWrapperHeight

    Column {
        width: parent.width
        spacing: 10

        VisualItemPlaceholderWidget {
            width: parent.width
            height: GlobalConstants.standardListingCardImageHeight
            borderRadius: GlobalConstants.standardListingCardBorderRadius
        }
        VisualItemPlaceholderWidget {
            width: parent.width
            height: 12
            borderRadius: 6
        }
        VisualItemPlaceholderWidget {
            width: Math.min(parent.width, WindowMetrics.windowSize.width / 2)
            height: 10
            borderRadius: 5
        }
    }
}
