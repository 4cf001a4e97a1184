pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The verification levels with their status, reloaded on pull to refresh;
// the settings hub shows it in its pane on large windows.
Item {
    id: root
    objectName: "kycLevelsContent"

    readonly property KYCLevelSelectionScreenContentModel model: levels

    KYCLevelSelectionScreenContentModel { id: levels; view: root }

    AsyncActionRunner {
        id: refreshRunner
        onFinished: pull.finishRefresh()
    }

    FFSpinner {
        objectName: "kycLevelsLoading"
        visible: levels.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24
        height: 24
        z: 1
    }

    LiquidPullToRefresh {
        id: pull
        anchors.fill: parent
        anchors.topMargin: levels.isLoading ? 32 : 0
        visible: levels.hasData
        flickable: list
        refreshHeight: 70
        onRefresh: refreshRunner.run(() => levels.pullToRefresh())

        Flickable {
            id: list
            objectName: "kycLevelsList"
            anchors.fill: parent
            contentHeight: column.implicitHeight + 20
            clip: true
            Column {
                id: column
                width: parent.width
                spacing: 14
                Repeater {
                    model: levels.rows
                    delegate: KYCItemWidget {
                        required property kycLevelRow modelData
                        objectName: "kycLevel_" + modelData.key
                        width: column.width
                        title: modelData.title
                        description: modelData.description
                        iconName: modelData.icon
                        statusText: modelData.statusText
                        statusKind: modelData.statusKind
                        showRedoButton: modelData.showRedo
                        onTapped: levels.open(modelData.key)
                        onRedoClicked: levels.redo()
                    }
                }
            }
        }
    }
}
