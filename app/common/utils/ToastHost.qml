import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The toast bar: the toast that ToastPresenter holds, sliding in at the top of
// the window, below the header bar when one shows, and out again when it
// goes. The root places it over everything, filling the window. It only
// tells: a click on the card reaches the control under it, and only the close
// icon takes one.
Item {
    id: host

    readonly property real topOffset: 16
    readonly property real shownY: topOffset
    readonly property real hiddenY: -bar.height - 2 * shadowSpread

    readonly property real shadowSpread: 3
    readonly property real shadowBlur: 10

    // One of the four rings of the card's shadow, the outer ones fainter.
    component ShadowRing: Rectangle {
        id: shadowRing
        property int ring: 0
        property Rectangle around: null
        property real spread: 0
        property real blur: 0
        readonly property real grow: shadowRing.spread + shadowRing.ring * shadowRing.blur / 4
        x: ((shadowRing.around?.x !== undefined && shadowRing.around?.x !== null) ? shadowRing.around?.x : 0) - shadowRing.grow
        y: ((shadowRing.around?.y !== undefined && shadowRing.around?.y !== null) ? shadowRing.around?.y : 0) - shadowRing.grow + 2
        width: ((shadowRing.around?.width !== undefined && shadowRing.around?.width !== null) ? shadowRing.around?.width : 0) + 2 * shadowRing.grow
        height: ((shadowRing.around?.height !== undefined && shadowRing.around?.height !== null) ? shadowRing.around?.height : 0) + 2 * shadowRing.grow
        radius: ((shadowRing.around?.radius !== undefined && shadowRing.around?.radius !== null) ? shadowRing.around?.radius : 0) + shadowRing.grow
        color: "black"
        opacity: 0.05 * (1 - shadowRing.ring / 4)
    }

    // The lane below the header: the card slides out from under the header's
    // edge and never lies over its buttons, even while it moves.
    Item {
        id: lane
        objectName: "toastLane"
        y: ToastPresenter.topInset
        width: host.width
        height: Math.max(0, host.height - y)
        clip: true

        Item {
            id: bar
            objectName: "toastBar"
            width: host.width
            height: card.height
            y: host.hiddenY
            visible: ToastPresenter.visible || exit.running

            // Black at 5%, blur 10, spread 3: a few fading rings around the card.
            ShadowRing { ring: 0; around: card; spread: host.shadowSpread; blur: host.shadowBlur }
            ShadowRing { ring: 1; around: card; spread: host.shadowSpread; blur: host.shadowBlur }
            ShadowRing { ring: 2; around: card; spread: host.shadowSpread; blur: host.shadowBlur }
            ShadowRing { ring: 3; around: card; spread: host.shadowSpread; blur: host.shadowBlur }

            Rectangle {
                id: card
                objectName: "toastCard"
                width: ToastPresenter.cardWidth
                height: content.height + 2 * ToastPresenter.padding
                x: ToastPresenter.alignRight ? bar.width - width - ToastPresenter.cardMargin
                                             : (bar.width - width) / 2
                radius: ToastPresenter.cornerRadius
                color: ToastPresenter.backgroundColor

                Row {
                    id: content
                    x: ToastPresenter.padding
                    y: ToastPresenter.padding
                    width: card.width - 2 * ToastPresenter.padding
                    height: Math.max(kindIcon.implicitHeight, lines.height, closeIcon.implicitHeight)
                    spacing: ToastPresenter.gap

                    Text {
                        id: kindIcon
                        objectName: "toastIcon"
                        text: ToastPresenter.iconText
                        font.family: ToastPresenter.iconFontFamily
                        font.pixelSize: 24
                        color: "white"
                    }

                    Column {
                        id: lines
                        width: Math.max(0, content.width - kindIcon.implicitWidth - closeIcon.implicitWidth - 2 * content.spacing)
                        spacing: ToastPresenter.gap

                        Text {
                            id: firstLine
                            objectName: "toastFirstLine"
                            width: lines.width
                            text: ToastPresenter.firstLine
                            font: ToastPresenter.firstLineStyle.font
                            color: ToastPresenter.firstLineStyle.color
                            wrapMode: Text.Wrap
                            maximumLineCount: ToastPresenter.firstLineMaxLines
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }

                        Text {
                            id: secondLine
                            objectName: "toastSecondLine"
                            visible: ToastPresenter.hasSecondLine
                            width: Math.min(ToastPresenter.messageBoxWidth, lines.width)
                            text: ToastPresenter.secondLine
                            font: ToastPresenter.secondLineStyle.font
                            color: ToastPresenter.secondLineStyle.color
                            wrapMode: Text.Wrap
                            maximumLineCount: ToastPresenter.secondLineMaxLines
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }

                    Text {
                        id: closeIcon
                        objectName: "toastClose"
                        text: ToastPresenter.closeIconText
                        font.family: ToastPresenter.closeIconFontFamily
                        font.pixelSize: 24
                        color: "white"

                        // Takes its own press, so the control under the icon gets none.
                        FFTapArea {
                            objectName: "toastCloseTap"
                            anchors.fill: parent
                            focusable: false
                            onActivated: ToastPresenter.dismiss()
                        }
                    }
                }
            }
        }
    }

    NumberAnimation {
        id: enter
        target: bar
        property: "y"
        from: host.hiddenY
        to: host.shownY
        duration: ToastPresenter.animationMs
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: exit
        target: bar
        property: "y"
        to: host.hiddenY
        duration: ToastPresenter.animationMs
        easing.type: Easing.InCubic
    }

    Connections {
        target: ToastPresenter
        function onToastChanged() {
            exit.stop()
            enter.restart()
        }
        function onVisibleChanged() {
            if (!ToastPresenter.visible) {
                enter.stop()
                exit.start()
            }
        }
    }

    Component.onCompleted: {
        if (ToastPresenter.visible)
            bar.y = host.shownY
    }
}
