import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The page frame of the onboarding form screens. Large windows: the form in
// a scrolling left pane (logo, title, subtitle, fields, link row) beside the
// rounded artwork, with a floating back button. Narrow windows: the app bar
// with the logo and one scrolling column. The screen's key node has the
// focus at first; the main Enter key submits there and in every field of the
// form (on its release, once per press), one submission at a time.
CustomPageScaffold {
    id: frame

    property string routeName
    readonly property string routePath: RouteNames.path(routeName)
    property string title
    property string subtitle
    // The screen's model (an onboarding form model).
    property var model: null
    // Fields and buttons of the form, top to bottom.
    default property alias content: formItems.data
    // The secondary link row under the form, declared by the screen (an item,
    // not a component, so that it reads the screen's own objects).
    property Item linkRow: null
    // The last block of the form (notes, warnings), after the link row, as
    // wide as the form.
    property Item footer: null
    property real itemSpacing: OnboardingUtils.percentHeight(1.5)
    property real largeItemSpacing: itemSpacing
    property real narrowTitleTopGap: 20
    property real narrowTitleSpacing: 30
    property real narrowLinkRowGap: 50
    property int columnFadeMs: 600
    property int rowFadeMs: 900
    // Takes the focus when the page is tapped outside any field.
    property Item tapFocusTarget: unfocusNode
    // Has the focus when the screen shows, in the key node's stead.
    property Item startFocus: null
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property real pagePadding: GlobalConstants.pageLeftRightPadding
    readonly property alias keyNode: keyNode

    pageKey: frame.routeName
    pageName: frame.routeName
    showBottomNavigationBar: false
    dismissBottomPlayer: false
    appBar: narrowBar
    onTap: frame.tapFocusTarget.forceActiveFocus()

    // Takes the keyboard focus away from whatever holds it.
    function unfocus() { unfocusNode.forceActiveFocus() }
    function submit() { if (frame.model) frame.model.submit() }
    // The primary button's action: a promise that settles when the submission
    // ends (the one already running, if any), so its spinner shows until then.
    function submitFromButton(unfocusFirst) {
        if (unfocusFirst)
            frame.unfocus()
        return new Promise(function(resolve) {
            if (!frame.model) {
                resolve()
                return
            }
            frame.model.submitTask().then(function() { resolve() })
        })
    }

    Item {
        id: unfocusNode
        objectName: "unfocusNode"
        width: 0
        height: 0
    }

    OnboardingKeyFocusNode {
        id: keyNode
        objectName: "keyFocusNode"
        width: 0
        height: 0
        routePath: frame.routePath
        form: frame
        startFocus: frame.startFocus
        onSubmitRequested: frame.submit()
    }

    OnboardingAppBarWidget {
        id: narrowBar
        visible: !frame.large
        height: visible ? implicitHeight : 0
    }

    Flickable {
        id: scroller
        objectName: "formScroller"
        x: frame.large ? frame.pagePadding : 0
        y: frame.large ? 15 : 0
        width: frame.large ? frame.width * 0.45 : frame.width
        height: frame.large ? frame.bodyItem.height - 30 : frame.bodyItem.height
        contentWidth: width
        contentHeight: column.height + 30
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        MouseArea {
            width: scroller.contentWidth
            height: Math.max(scroller.height, scroller.contentHeight)
            onPressed: (mouse) => { frame.tapFocusTarget.forceActiveFocus(); mouse.accepted = false }
        }

        Column {
            id: column
            width: scroller.width
            NumberAnimation on opacity {
                from: 0
                to: 1
                duration: frame.columnFadeMs
                easing.type: Easing.InOutQuad
            }

            Item { width: 1; height: frame.large ? 40 : frame.narrowTitleTopGap }
            OnboardingLogoWidget {
                visible: frame.large
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: visible ? 100 : 0
            }
            Item { width: 1; height: frame.large ? 20 : 0 }
            OnboardingTitleWidget {
                objectName: "titleText"
                x: frame.pagePadding
                width: parent.width - 2 * frame.pagePadding
                text: frame.title
            }
            Item { width: 1; height: frame.large ? 20 : frame.narrowTitleSpacing }
            OnboardingSubTitleWidget {
                objectName: "subtitleText"
                x: frame.pagePadding
                width: parent.width - 2 * frame.pagePadding
                text: frame.subtitle
            }
            Item { width: 1; height: frame.large ? 20 : 30 }
            Column {
                id: formItems
                x: frame.large ? 30 : frame.pagePadding
                width: parent.width - 2 * x
                spacing: frame.large ? frame.largeItemSpacing : frame.itemSpacing
            }
            Item { width: 1; height: frame.linkRow ? (frame.large ? 40 : frame.narrowLinkRowGap) : 0 }
            Item {
                id: linkRowSlot
                anchors.horizontalCenter: parent.horizontalCenter
                width: frame.linkRow ? frame.linkRow.width : 0
                height: frame.linkRow ? frame.linkRow.height : 0
                NumberAnimation on opacity {
                    from: 0
                    to: 1
                    duration: frame.rowFadeMs
                    easing.type: Easing.InOutQuad
                }
                Binding {
                    when: frame.linkRow !== null
                    target: frame.linkRow
                    property: "parent"
                    value: linkRowSlot
                }
            }
            Item { width: 1; height: frame.footer ? 20 : 0 }
            Item {
                id: footerSlot
                x: frame.large ? 30 : frame.pagePadding
                width: parent.width - 2 * x
                height: frame.footer ? frame.footer.height : 0
                Binding {
                    when: frame.footer !== null
                    target: frame.footer
                    property: "parent"
                    value: footerSlot
                }
                Binding {
                    when: frame.footer !== null
                    target: frame.footer
                    property: "width"
                    value: footerSlot.width
                }
            }
        }
    }

    OnboardingRoundedBgImageWidget {
        visible: frame.large
        x: frame.width - frame.pagePadding - width
        y: 15
        width: frame.width * 0.45
        height: frame.bodyItem.height - 30
    }

    BackButtonWidget {
        objectName: "floatingBackButton"
        visible: frame.large
        x: frame.pagePadding
        y: 20
    }
}
