import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The message a listing shows in place of an empty or failed list, 100 below
// the top. With scrollable it can always be dragged; with pullToRefresh as
// well, a pull runs refreshAction (a function that may return a promise or a
// C++ task) and the indicator shows until it has finished.
Item {
    id: root

    property string message
    property bool pullToRefresh: false
    property var refreshAction: null
    property bool scrollable: false
    property EmptyListingsWidgetModel model: null

    readonly property Flickable listView: loader.item ? (loader.item.targetFlickable ?? loader.item) : null
    readonly property Item pullToRefreshItem: root.pullToRefresh ? loader.item : null
    readonly property bool refreshing: runner.running

    Component { id: ownModel; EmptyListingsWidgetModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "EmptyListingsWidgetModel") ?? ownModel.createObject(root)

    AsyncActionRunner {
        id: runner
        onFinished: if (root.pullToRefreshItem) root.pullToRefreshItem.finishRefresh()
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.pullToRefresh ? refreshingList : messageList
    }

    Component {
        id: messageList
        ListView {
            interactive: root.scrollable
            boundsBehavior: Flickable.StopAtBounds
            model: 1
            delegate: messageRow
        }
    }

    Component {
        id: refreshingList
        LiquidPullToRefresh {
            refreshHeight: 70
            springDurationMs: 300
            speedFactor: 1
            borderWidth: 2
            fadeChild: false
            color: "transparent"
            backgroundColor: "white"
            innerCircleColor: "transparent"
            onRefresh: runner.run(root.refreshAction)

            ListView {
                anchors.fill: parent
                interactive: root.scrollable
                model: 1
                delegate: messageRow
            }
        }
    }

    Component {
        id: messageRow
        Item {
            width: ListView.view ? ListView.view.width : 0
            height: 100 + messageText.height

            FFText {
                id: messageText
                y: 100
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                    "fontSize": 16,
                    "fontWeight": 300,
                    "color": FFTheme.tertiary
                })
                text: root.message
            }
        }
    }
}
