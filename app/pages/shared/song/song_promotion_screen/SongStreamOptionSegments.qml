import QtQuick
import Ondrix.Pages.Shared

// The segments of the first stream option toggle. Each segment reads the
// options and the screen's model through this row, its parent.
Row {
    property SongPromotionScreenModel screen: null
    // The options' labels and values, one a segment, in order.
    property var labels: []
    property var values: []
    readonly property real segment: width / 3
}
