import QtQuick
import Ondrix.Kit

// The filled button of every primary action. Its style comes from `options`;
// `action` is a function that may return a promise or a C++ task. While the
// action of a press runs, the label gives way to a spinner and presses are
// ignored (unless showLoadingIndicator is false: then every press runs the
// action and nothing waits). It is a stop of the Tab order; Enter and Space
// press it.
Item {
    id: root

    property string text
    // Shown before the label, inside options.iconPadding; hidden while loading.
    property Component icon: null
    property var action: null
    property FFButtonOptions options: FFButtonOptions {}
    property bool showLoadingIndicator: true

    readonly property bool loading: guard.loading
    readonly property bool hovered: pointer.containsMouse
    readonly property Text labelItem: label
    readonly property Item spinnerItem: spinner
    readonly property Item iconItem: iconLoader.item as Item
    readonly property color currentBackground: options.backgroundColor(hovered)

    // What a tap does; true when the action started.
    function press() { return guard.press(root.action) }

    readonly property var pad: options.paddingInsets
    readonly property var iconPad: options.iconPaddingInsets
    readonly property real iconBlockWidth: iconLoader.active && root.iconItem
        ? root.iconItem.width + iconPad.horizontal : 0
    readonly property real labelRoom: Math.max(0, width - pad.horizontal - iconBlockWidth)

    implicitWidth: options.hasWidth ? options.widthValue
        : Math.max(options.minWidth, pad.horizontal + iconBlockWidth + label.implicitWidth)
    implicitHeight: options.hasHeight ? options.heightValue
        : Math.max(options.minHeight, pad.vertical + Math.max(label.implicitHeight,
              root.iconItem ? root.iconItem.height + iconPad.vertical : 0))

    FFButtonPressGuard {
        id: guard
        showLoadingIndicator: root.showLoadingIndicator
    }

    FFRoundedBox {
        anchors.fill: parent
        color: root.currentBackground
        radii: root.options.radii
        borderColor: root.options.outline.color
        borderWidth: root.options.outline.width
        elevation: root.options.elevationValue
    }

    // Centred inside the padding.
    Row {
        id: content
        x: root.pad.left + Math.max(0, (root.width - root.pad.horizontal - width) / 2)
        y: root.pad.top + (root.height - root.pad.vertical - height) / 2
        visible: !root.loading

        Item {
            visible: iconLoader.active
            width: root.iconBlockWidth
            height: root.iconItem ? root.iconItem.height + root.iconPad.vertical : 0
            anchors.verticalCenter: parent.verticalCenter
            Loader {
                id: iconLoader
                x: root.iconPad.left
                y: root.iconPad.top
                active: root.icon !== null
                sourceComponent: root.icon
            }
        }

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.labelRoom)
            text: root.text
            textFormat: Text.PlainText
            color: root.options.foregroundColor
            font.family: root.options.labelStyle.fontFamily
            font.weight: root.options.labelStyle.fontWeight
            font.pixelSize: Math.max(1, Math.round(root.options.labelStyle.fontSize))
            font.underline: root.options.labelStyle.decoration === FFThemeEnums.Underline
            font.strikeout: root.options.labelStyle.decoration === FFThemeEnums.LineThrough
            lineHeightMode: Text.ProportionalHeight
            lineHeight: root.options.labelStyle.hasLineHeight ? root.options.labelStyle.lineHeight : 1.0
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            // Too long: the size shrinks down to 12, then the rest is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: root.options.minLabelFontSize
            elide: Text.ElideRight
        }
    }

    FFSpinner {
        id: spinner
        anchors.centerIn: parent
        width: root.options.spinnerSize
        height: root.options.spinnerSize
        visible: root.loading
        color: root.options.spinnerColor
    }

    FFTapArea {
        id: pointer
        objectName: "buttonTapArea"
        anchors.fill: parent
        hoverEnabled: true
        ringRadius: Math.min(Math.max(root.options.radii.topLeft, root.options.radii.bottomRight),
                             Math.min(root.width, root.height) / 2)
        onActivated: root.press()
    }
}
