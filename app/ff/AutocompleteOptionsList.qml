import QtQuick
import Ondrix.Kit

// The suggestions under an autocomplete field: a card as wide as the field
// (at most) and at most maxHeight high, scrolling beyond. In each suggestion
// every occurrence of the field's text, whatever its case, shows in
// textHighlightStyle. A tap selects the suggestion (`selected`).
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

    signal selected(string option)

    readonly property string term: textController && textController.text !== undefined ? textController.text : ""
    readonly property ListView listView: list

    width: textField ? textField.width : implicitWidth
    implicitWidth: 200
    height: list.height

    onHighlightedIndexChanged: Qt.callLater(root.revealHighlighted)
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
            width: list.width
            height: label.implicitHeight + 32
            color: row.index === root.highlightedIndex ? root.optionHighlightColor : root.optionBackgroundColor
            clip: true

            Text {
                id: label
                x: 16
                y: 16
                width: row.width - 32
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                horizontalAlignment: root.textAlign
                font: root.textStyle.font
                color: root.textStyle.color
                text: FFAutocompleteHighlighter.highlightedText(row.modelData, root.term, root.textStyle,
                                                               root.textHighlightStyle)
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.selected(row.modelData)
            }
        }
    }
}
