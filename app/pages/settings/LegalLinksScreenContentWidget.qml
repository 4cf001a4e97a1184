pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Pages.Settings

// The legal pages, each opened in a web-view window of its own.
Item {
    id: root
    objectName: "legalLinksContent"

    readonly property LegalLinksScreenContentModel model: contentModel

    LegalLinksScreenContentModel { id: contentModel; view: root }

    Flickable {
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: rows
            width: parent.width
            spacing: 10
            Repeater {
                model: contentModel.links
                delegate: SettingsItemWidget {
                    required property legalLink modelData
                    required property int index
                    objectName: "legalLink_" + index
                    width: rows.width
                    title: modelData.title
                    iconName: modelData.icon
                    onTapped: contentModel.open(index, root)
                }
            }
        }
    }
}
