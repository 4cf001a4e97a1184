import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// Single choice over `options`, written into `controller` (the drop-down's
// own unless a form hands it one). `changed(value)` follows every change of
// the controller's value, whoever made it. With
// isSearchable the menu has a search box that keeps the options whose label
// contains the typed text.
//
// By keyboard: Tab reaches the button, Enter or Space opens the menu on the
// chosen option, the arrows (Home, End, Page Up and Down) move the marked
// option, Enter or Space chooses it and Escape closes the menu; the focus
// then comes back to the button. In a searchable menu the typing goes to the
// search box, Down moves on into the options and Enter there chooses the
// first one left.
Item {
    id: root

    property FormFieldController controller: ownController
    property string hintText
    property string searchHintText
    property var options: []
    // Labels by index, or null: the options' own text.
    property var optionLabels: null
    // The arrow at the button's end.
    property Component icon: Component {
        FFIcon {
            id: dropArrow
            // In the arrow's loader, in the button, in the drop-down.
            readonly property FFDropDown dropDown: dropArrow.parent?.parent?.parent as FFDropDown
            name: "material-arrow-drop-down"
            size: 24
            color: (dropArrow.dropDown?.textStyle.color !== undefined && dropArrow.dropDown?.textStyle.color !== null) ? dropArrow.dropDown?.textStyle.color : "transparent"
        }
    }
    property color fillColor: FFTheme.inputFieldBackground
    property var searchTextStyle: textStyle
    property var searchHintTextStyle: FFTheme.overrideStyle(textStyle, FFTheme.fontFamily, { "color": FFTheme.tertiary })
    property var textStyle: FFTheme.bodyMedium()
    property real elevation: 2
    property real borderWidth: 0
    property real borderRadius: 0
    property color borderColor: "transparent"
    // Between the outline and the button inside it: a number or an insets object.
    property var margin: 0
    property bool hidesUnderline: true
    property bool disabled: false
    property bool isSearchable: false
    // Each option's text for the search, or null: its label.
    property var searchTexts: null
    // The menu is filtered this long after the search text last changed; 0: on every key.
    property int filterDelayMs: 0
    // Draws each menu row instead of its label: an item with the properties
    // `optionIndex` (an index into `options`) and `rowData` (this `rowData`),
    // both set here; `rowSpacing` of space below each.
    property Component rowDelegate: null
    property real rowSpacing: 0
    // Draws the chosen option in the closed button instead of its label, with
    // `optionIndex` and `rowData` set as for the rows.
    property Component currentDelegate: null
    // What the delegates draw from, by option index.
    property var rowData: null
    // Shown in the menu when no option is left to list.
    property string emptyText
    property real maxMenuHeight: Infinity

    signal changed(var value)

    readonly property bool menuOpen: menu.opened
    readonly property int currentIndex: logic.currentIndex
    readonly property string currentLabel: logic.currentLabel
    readonly property bool showsHint: logic.currentIndex < 0
    // Options the menu lists now (indexes into `options`).
    readonly property var menuIndexes: logic.filteredIndexes
    readonly property string searchText: logic.searchController.text
    // The menu row the keyboard marks (an index into menuIndexes), -1 when closed.
    readonly property int markedIndex: menu.opened ? list.currentIndex : -1

    readonly property real itemHeight: 48
    readonly property real searchBoxHeight: 68
    readonly property var marginInsets: FFGeometry.insets(margin)

    function openMenu() {
        if (!logic.canOpen())
            return
        menu.returnsFocus = tap.activeFocus
        menu.open()
    }
    function closeMenu() { menu.close() }
    function setSearchText(text) { logic.searchController.text = text }
    // As a tap on the menu row of the option at `index`.
    function chooseAt(index) {
        logic.choose(index)
        menu.close()
    }

    implicitWidth: marginInsets.horizontal + 16 + Math.max(measure.width, 40) + 8 + 24
    implicitHeight: marginInsets.vertical + itemHeight

    // The choice's keeper when no form hands one in.
    FormFieldController { id: ownController }

    FFDropDownController {
        id: logic
        controller: root.controller
        options: root.options
        optionLabels: root.optionLabels
        searchTexts: root.searchTexts
        filterDelayMs: root.filterDelayMs
        disabled: root.disabled
        onChanged: (value) => root.changed(value)
    }

    TextMetrics {
        id: measure
        font: root.textStyle.font
        text: {
            let widest = root.hintText
            for (const l of logic.labels)
                if (l.length > widest.length)
                    widest = l
            return widest
        }
    }

    FFRoundedBox {
        anchors.fill: parent
        color: root.fillColor
        radii: root.borderRadius
        borderColor: root.borderColor
        borderWidth: root.borderWidth
        elevation: root.elevation
    }

    Item {
        id: button
        anchors.fill: parent
        anchors.leftMargin: root.marginInsets.left
        anchors.rightMargin: root.marginInsets.right
        anchors.topMargin: root.marginInsets.top
        anchors.bottomMargin: root.marginInsets.bottom

        Loader {
            objectName: "dropDownCurrent"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: arrow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            active: root.currentDelegate !== null && !root.showsHint
            sourceComponent: root.currentDelegate
            onLoaded: {
                item.optionIndex = Qt.binding(() => root.currentIndex)
                item.rowData = Qt.binding(() => root.rowData)
            }
        }
        FFText {
            visible: root.currentDelegate === null || root.showsHint
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: arrow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            style: root.textStyle
            text: root.showsHint ? root.hintText : root.currentLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Loader {
            id: arrow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.icon
        }

        FFTapArea {
            id: tap
            objectName: "dropDownButton"
            anchors.fill: parent
            enabled: !root.disabled
            cursorShape: root.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
            onActivated: root.openMenu()
        }
    }

    Popup {
        id: menu
        y: root.height + 2
        width: Math.max(root.width, 120)
        padding: 0
        margins: 8
        implicitHeight: Math.min(root.maxMenuHeight, (root.isSearchable ? root.searchBoxHeight : 0)
                                 + (list.count === 0 && root.emptyText !== "" ? emptyLabel.height : list.contentHeight))
        // Opened from the focused button: the focus goes back to it on closing.
        property bool returnsFocus: false
        focus: true
        onClosed: {
            logic.menuClosed()
            if (returnsFocus)
                tap.forceActiveFocus(Qt.TabFocusReason)
            returnsFocus = false
        }
        onOpened: {
            list.currentIndex = list.rowOf(logic.currentIndex)
            list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            if (root.isSearchable)
                searchField.forceActiveFocus()
            else
                list.forceActiveFocus()
        }

        background: FFRoundedBox {
            color: root.fillColor
            radii: 4
            elevation: root.elevation
        }

        // Made outside the deferred contentItem, so the ids inside resolve at once.
        readonly property Column body: Column {
            Item {
                visible: root.isSearchable
                width: menu.width
                height: root.isSearchable ? root.searchBoxHeight : 0

                TextFormFieldWrapper {
                    anchors.fill: parent
                    anchors.margins: 8

                    TextField {
                        id: searchField
                        FFFocusRing {}
                        text: logic.searchController.text
                        onTextEdited: logic.searchController.text = text
                        Keys.onDownPressed: {
                            list.currentIndex = 0
                            list.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onReturnPressed: { logic.applySearchNow(); list.chooseMarked(0) }
                        Keys.onEnterPressed: { logic.applySearchNow(); list.chooseMarked(0) }
                        placeholderText: root.searchHintText
                        placeholderTextColor: root.searchHintTextStyle.color
                        font: root.searchTextStyle.font
                        color: root.searchTextStyle.color
                        leftPadding: 15
                        rightPadding: 15
                        topPadding: 15
                        bottomPadding: 15
                        background: Rectangle {
                            radius: 32
                            color: "transparent"
                            border.width: searchField.activeFocus ? 0.5 : 1
                            border.color: searchField.activeFocus ? "grey" : FFTheme.secondary
                        }
                    }
                }
            }

            FFText {
                id: emptyLabel
                objectName: "dropDownEmpty"
                visible: list.count === 0 && root.emptyText !== ""
                width: menu.width
                height: visible ? 48 : 0
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                style: FFTheme.overrideStyle(root.textStyle, FFTheme.fontFamily, { "color": FFTheme.primaryText })
                text: root.emptyText
            }

            FFDropDownList {
                id: list
                rowHeight: root.itemHeight
                rowDelegate: root.rowDelegate
                rowData: root.rowData
                rowSpacing: root.rowSpacing
                textStyle: root.textStyle
                labels: logic.labels
                onChosen: (index) => root.chooseAt(index)
                width: menu.width
                height: Math.max(0, menu.availableHeight - (root.isSearchable ? root.searchBoxHeight : 0) - emptyLabel.height)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: logic.filteredIndexes
                keyNavigationEnabled: true
                // The menu row of the option at `index`; the first row when it is not listed.
                function rowOf(index) {
                    const shown = logic.filteredIndexes
                    for (let i = 0; i < shown.length; ++i) {
                        if (shown[i] === index)
                            return i
                    }
                    return 0
                }
                function chooseMarked(at) {
                    if (at >= 0 && at < count)
                        root.chooseAt(logic.filteredIndexes[at])
                }
                Keys.onPressed: (event) => {
                    if (FFKeyboard.isActivationKey(event.key, event.modifiers)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            chooseMarked(currentIndex)
                    } else if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                        event.accepted = true
                        currentIndex = event.key === Qt.Key_Home ? 0 : count - 1
                    } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                        event.accepted = true
                        const page = Math.max(1, Math.floor(height / root.itemHeight) - 1)
                        currentIndex = Math.max(0, Math.min(count - 1, currentIndex + (event.key === Qt.Key_PageUp ? -page : page)))
                    } else if (event.key === Qt.Key_Up && currentIndex <= 0 && root.isSearchable) {
                        event.accepted = true
                        searchField.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                // Enter and Space choose here, not a shortcut's.
                Keys.onShortcutOverride: (event) => {
                    event.accepted = FFKeyboard.isActivationKey(event.key, event.modifiers)
                }
            }
        }
        contentItem: menu.body
    }
}
