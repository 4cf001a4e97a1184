import QtQuick
import Ondrix.Pages.Shared
import Ondrix.Pages.Library

// The root of the library branch: the user's own library.
Item {
    id: root

    readonly property string routeName: "BottomNavLibraryScreen"
    readonly property LibraryScreenModel model: screenModel
    readonly property Item content: loader.item as Item

    LibraryScreenModel {
        id: screenModel
        view: root
        ownPath: "/" + root.routeName
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: !screenModel.isRebuildingContent
        sourceComponent: LibraryScreenContentWidget {
            pageName: root.routeName
        }
    }
}
