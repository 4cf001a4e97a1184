pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The actions of one page: the page's name, "Choose an action", and the
// actions the viewer may take, each asking first in the prompt.
Item {
    id: root

    property artistPage page
    // The id of the profile the user acts as.
    property string actingProfileId
    property var refreshCallback: null

    PageActionsDropupModel {
        id: actions
        view: root
        page: root.page
        actingProfileId: root.actingProfileId
        refreshCallback: root.refreshCallback
    }

    DropupSheetFrame {
        FFText {
            objectName: "pageActionsTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: actions.name
        }
        FFText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: FFTheme.tertiary
            text: "Choose an action"
        }
        Item { width: 1; height: 16 }
        Repeater {
            model: actions.actions
            delegate: Item {
                id: action
                required property pageAction modelData
                objectName: "pageAction_" + modelData.key
                width: parent ? parent.width : 0
                height: 52
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14
                    FFIcon { anchors.verticalCenter: parent.verticalCenter; name: action.modelData.icon; size: 22; color: "white" }
                    FFText { anchors.verticalCenter: parent.verticalCenter; text: action.modelData.title; color: "white" }
                    FFSpinner { visible: actions.busyKey === action.modelData.key; width: 18; height: 18 }
                }
                FFTapArea {
                    objectName: "pageActionTap"
                    anchors.fill: parent
                    ringRadius: 12
                    onActivated: actions.run(root, action.modelData.key)
                }
            }
        }
    }
}
