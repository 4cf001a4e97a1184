pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The settings hub: the list of settings, and on windows 1080 or more wide
// the chosen page beside it under its title. Sheets open over either layout.
CustomPageScaffold {
    id: page
    objectName: "settingsScreen"

    property bool showBuySellDropup: false
    readonly property SettingsScreenModel model: hub
    readonly property bool large: GlobalConstants.isLargeScreen
    readonly property alias paneLoader: pane

    pageKey: RouteNames.settings
    pageName: RouteNames.settings
    appBar: appBarItem
    dismissBottomPlayer: AppState.currentRouterLocation === RouteNames.path(RouteNames.settings)
    onTap: unfocusNode.forceActiveFocus()

    SettingsScreenModel {
        id: hub
        view: page
        showBuySellDropup: page.showBuySellDropup
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    Connections {
        target: hub
        function onShowTourRequested() { tour.start() }
    }

    SubtitleAppBarWidget { id: appBarItem; objectName: "settingsAppBar"; title: "Settings" }

    Flickable {
        id: list
        objectName: "settingsList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        width: page.large ? page.width * 0.2 : parent.width - 2 * GlobalConstants.pageLeftRightPadding
        contentHeight: rows.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: rows
            width: parent.width
            spacing: 10
            Repeater {
                model: hub.entries
                delegate: Item {
                    id: entry
                    required property settingsEntry modelData
                    readonly property string kind: modelData.kind
                    readonly property string key: modelData.key
                    // What the tour lights for this row.
                    readonly property Item tourTarget: kind === "card" ? card : row
                    width: rows.width
                    height: kind === "card" ? card.implicitHeight : kind === "version" ? version.implicitHeight : row.implicitHeight
                    KYCRequiredCardWidget {
                        id: card
                        visible: entry.kind === "card"
                        width: parent.width
                        onTapped: hub.openKycLevels()
                    }
                    FFText {
                        id: version
                        objectName: entry.kind === "version" ? "settingsVersion" : ""
                        visible: entry.kind === "version"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        topPadding: 6
                        bottomPadding: page.large ? 0 : 60
                        color: FFTheme.tertiary
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12 })
                        text: "v " + hub.versionText
                    }
                    SettingsItemWidget {
                        id: row
                        objectName: "settingsRow_" + entry.modelData.key
                        visible: entry.kind !== "card" && entry.kind !== "version"
                        width: parent.width
                        height: implicitHeight
                        title: entry.modelData.title
                        iconName: entry.modelData.icon
                        destructive: entry.modelData.destructive
                        selected: entry.kind === "page" && entry.modelData.key === hub.selectedPageKey
                        onTapped: hub.choose(entry.modelData.key, page.large, page)
                    }
                }
            }
        }
    }

    Item {
        objectName: "settingsPane"
        visible: page.large
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: list.right
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
        FFText {
            id: paneTitle
            objectName: "settingsPaneTitle"
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 20 })
            text: hub.selectedPaneTitle
        }
        Loader {
            id: pane
            objectName: "settingsPaneContent"
            anchors.top: paneTitle.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            width: parent.width
            // The page's own content view, as its route shows it.
            sourceComponent: page.large && ViewRegistry.contains(hub.selectedPaneView)
                             ? ViewRegistry.componentFor(hub.selectedPaneView, pane) : null
        }
    }

    AppTourOverlay {
        id: tour
        objectName: "settingsTour"
        anchors.fill: parent
        blurSource: list
        shadowOpacity: 0.3
        // The rows fill the list's column: the text stands beside the row lit.
        captionBesideTarget: true
        steps: hub.tourKeysOn ? hub.tourSteps : []
        resolveTarget: anchor => page.tourTarget(anchor)
        onFinished: hub.tourFinished()
    }

    function tourTarget(anchor) {
        if (!hub.tourKeysOn)
            return null
        for (let i = 0; i < rows.children.length; ++i) {
            const entry = rows.children[i]
            if (entry.key === anchor)
                return entry.tourTarget
        }
        return null
    }
}
