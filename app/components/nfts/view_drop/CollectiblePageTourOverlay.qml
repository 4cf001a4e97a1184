import QtQuick
import Ondrix.Components

// The shared tour overlay run by a collectible page's tour: shown when the
// tour asks, its steps only while it is active, finished back into it.
AppTourOverlay {
    id: overlay

    property CollectiblePageTour tour: null

    objectName: "collectibleTour"
    shadowOpacity: tour ? tour.shadowOpacity : 0.5
    steps: tour && tour.active ? tour.steps : []
    onFinished: if (tour) tour.finish()

    Connections {
        target: overlay.tour
        function onShowRequested() { overlay.start() }
    }
}
