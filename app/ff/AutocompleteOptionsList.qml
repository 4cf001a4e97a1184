import QtQuick
import Ondrix.Kit

// The suggestions under an autocomplete field: a card as wide as the field
// (at most) and at most maxHeight high, scrolling beyond. In each suggestion
// every occurrence of the field's text, whatever its case, shows in
// textHighlightStyle. A tap selects the suggestion (`selected`). With
// `optionImages` each suggestion leads with its round picture (the fallback
// where it has none or it fails).
Item {
    id: root

    // The field the list belongs to; its width is the list's width.
    property Item textField: null
    // Anything with a `text` (the field itself, a TextEditingController).
    property var textController: null
    property var options: []
    property color optionBackgroundColor: FFTheme.primaryBackground
    property color optionHighlightColor: FFTheme.primaryBackground
    property var textStyle: FFTheme.bodyMedium()
    property var textHighlightStyle: FFTheme.bodyMedium()
    property int textAlign: Text.AlignLeft
    property real maxHeight: 200
    property real elevation: 4
    // The suggestion the keyboard highlights; it is scrolled to the middle.
    property int highlightedIndex: -1
    // A picture address per suggestion, in the order of `options`; none: text alone.
    property var optionImages: []
    property url optionImageFallback
    property real optionImageSize: 30

    signal selected(string option)
    // The same choice by its place in `options`: two suggestions may read alike.
    signal selectedAt(int index)

    readonly property string term: textController && textController.text !== undefined ? textController.text : ""
    readonly property ListView listView: list

    width: textField ? textField.width : implicitWidth
    implicitWidth: 200
    height: list.height

    onHighlightedIndexChanged: FFUtil.afterFrame(root, () => root.revealHighlighted())
    function revealHighlighted() {
        if (highlightedIndex >= 0 && highlightedIndex < list.count)
            list.positionViewAtIndex(highlightedIndex, ListView.Center)
    }

    FFRoundedBox {
        anchors.fill: parent
        color: root.optionBackgroundColor
        radii: 4
        elevation: root.elevation
    }

    ListView {
        id: list
        width: root.width
        height: Math.min(contentHeight, root.maxHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.options

        delegate: Rectangle {
            id: row
            required property int index
            required property string modelData
            // The list this row belongs to (the view's parent).
            readonly property AutocompleteOptionsList host: row.ListView.view ? row.ListView.view.parent as AutocompleteOptionsList : null
            width: row.ListView.view ? row.ListView.view.width : 0
            readonly property bool hasImage: row.host !== null && row.host.optionImages.length > row.index
            readonly property string imageSource: row.hasImage ? String(row.host.optionImages[row.index]) : ""
            height: Math.max(label.implicitHeight, row.hasImage ? row.host.optionImageSize : 0) + 32
            color: {
                const shade = row.index === row.host?.highlightedIndex ? row.host?.optionHighlightColor
                                                                       : row.host?.optionBackgroundColor
                return (shade !== undefined && shade !== null) ? shade : "transparent"
            }
            clip: true

            FFRoundedImage {
                id: picture
                objectName: "optionImage"
                visible: row.hasImage
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: row.host ? row.host.optionImageSize : 0
                height: width
                radius: width / 2
                // A picture that fails gives way to the fallback, once.
                property bool failed: false
                onStatusChanged: if (status === Image.Error && !failed) failed = true
                source: row.imageSource.length > 0 && !failed ? row.imageSource : (row.host ? row.host.optionImageFallback : "")
            }

            Text {
                id: label
                x: row.hasImage ? picture.x + picture.width + 10 : 16
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - x - 16
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                horizontalAlignment: (row.host?.textAlign !== undefined && row.host?.textAlign !== null) ? row.host?.textAlign : Text.AlignLeft
                font: (row.host?.textStyle.font !== undefined && row.host?.textStyle.font !== null) ? row.host?.textStyle.font : Qt.application.font
                color: (row.host?.textStyle.color !== undefined && row.host?.textStyle.color !== null) ? row.host?.textStyle.color : "transparent"
                text: row.host ? FFAutocompleteHighlighter.highlightedText(row.modelData, row.host.term, row.host.textStyle,
                                                                          row.host.textHighlightStyle)
                               : ""
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (!row.host)
                        return
                    row.host.selectedAt(row.index)
                    row.host.selected(row.modelData)
                }
            }
        }
    }
}
