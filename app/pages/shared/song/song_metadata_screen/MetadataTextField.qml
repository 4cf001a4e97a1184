import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit

// A filled, rounded field of the song metadata. Bound to `model` and `key`
// it shows the model's text for that key, hands each edit to the model (which
// saves it after a pause) and takes a new value only while the user has
// nothing of their own waiting in it. Without a key it is a plain field whose
// text the screen reads. "Done" (Enter on a one-line field) takes the focus away.
TextFormFieldWrapper {
    id: root

    property var model: null
    property string key
    property string label
    property string hint
    property bool digitsOnly: false
    property bool readOnly: false
    // 0: one line; above 1 the field wraps and grows up to that many lines.
    property int maximumLines: 0
    // Drawn at the end of the field, declared by the screen.
    property Item trailing: null
    readonly property var input: multiLine ? area : line
    readonly property bool multiLine: maximumLines > 1
    readonly property string text: input.text

    // Enter, or the focus left the one-line field.
    signal editingFinished()

    // True while the field's text is set from outside, not typed.
    property bool applying: false

    function setText(value) {
        root.applying = true
        if (root.multiLine)
            area.text = value
        else
            line.text = value
        root.applying = false
    }
    function clear() { setText("") }
    function giveUpFocus() {
        root.input.focus = false
        let item = root.parent
        while (item && !item.activeFocusOnTab && item.parent)
            item = item.parent
        if (item)
            item.forceActiveFocus()
    }
    function moveFocus(from, forward, event) {
        const next = from.nextItemInFocusChain(forward)
        if (next && next !== from) {
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            event.accepted = true
        }
    }
    function refresh() {
        if (root.model && root.key.length > 0 && !root.model.isEditing(root.key)) {
            const value = root.model.fieldText(root.key)
            if (root.input.text !== value)
                root.setText(value)
        }
    }

    implicitWidth: 300
    implicitHeight: multiLine
        ? Math.min(Math.max(area.contentHeight, metrics.height), metrics.height * maximumLines) + 44
        : 58

    // Without a model: the text it shows whenever this changes.
    property var value: undefined
    onValueChanged: if (root.value !== undefined && root.value !== null) root.setText(String(root.value))

    Component.onCompleted: {
        refresh()
        if (root.value !== undefined && root.value !== null)
            root.setText(String(root.value))
    }

    Item {
        Connections {
            target: root.model
            ignoreUnknownSignals: true
            function onFieldsChanged() { root.refresh() }
        }
        FontMetrics {
            id: metrics
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: FFTheme.inputFieldBackground
        }
        FFFocusRing {
            control: root.input
            controlRadius: 16
        }
        FFText {
            id: floating
            x: 18
            y: root.input.activeFocus || root.input.text.length > 0 ? 6 : (root.multiLine ? 16 : (parent.height - height) / 2)
            visible: root.label.length > 0
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                "fontSize": root.input.activeFocus || root.input.text.length > 0 ? 11 : 15,
                "color": FFTheme.secondaryText
            })
            text: root.label
        }
        TextField {
            id: line
            objectName: "metadataField_" + root.key
            visible: !root.multiLine
            anchors.fill: parent
            anchors.rightMargin: root.trailing && trailingSlot.width > 0 ? trailingSlot.width + 12 : 0
            leftPadding: 18
            rightPadding: 18
            topPadding: 20
            background: null
            readOnly: root.readOnly
            placeholderText: activeFocus ? root.hint : ""
            placeholderTextColor: FFTheme.tertiary
            color: FFTheme.primaryText
            font: metrics.font
            selectByMouse: true
            validator: RegularExpressionValidator { regularExpression: root.digitsOnly ? /[0-9]*/ : /[\s\S]*/ }
            onTextEdited: if (root.model && root.key.length > 0) root.model.edit(root.key, text)
            onAccepted: root.giveUpFocus()
            onEditingFinished: root.editingFinished()
        }
        Flickable {
            id: scroller
            visible: root.multiLine
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 24
            anchors.bottomMargin: 12
            clip: true
            contentWidth: width
            contentHeight: area.contentHeight
            boundsBehavior: Flickable.StopAtBounds
            TextArea.flickable: TextArea {
                id: area
                objectName: "metadataArea_" + root.key
                padding: 0
                background: null
                wrapMode: TextEdit.Wrap
                readOnly: root.readOnly
                placeholderText: activeFocus ? root.hint : ""
                placeholderTextColor: FFTheme.tertiary
                color: FFTheme.primaryText
                font: metrics.font
                selectByMouse: true
                // Tab and Shift+Tab move on, as in every other field; a tab
                // typed into the lyrics would hold the keyboard here.
                Keys.onTabPressed: (event) => root.moveFocus(area, true, event)
                Keys.onBacktabPressed: (event) => root.moveFocus(area, false, event)
                // Only what the user types goes to the model.
                onTextChanged: if (!root.applying && root.model && root.key.length > 0) root.model.edit(root.key, text)
            }
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: root.trailing ? root.trailing.width : 0
            height: root.trailing ? root.trailing.height : 0
            Binding {
                when: root.trailing !== null
                target: root.trailing
                property: "parent"
                value: trailingSlot
            }
        }
    }
}
