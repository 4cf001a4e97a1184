import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared
import Ondrix.Pages.Library

// The root of the library branch: the user's own library.
Item {
    id: root

    readonly property string routeName: RouteNames.bottomNavLibrary
    readonly property LibraryScreenModel model: screenModel
    readonly property Item content: loader.item as Item

    LibraryScreenModel {
        id: screenModel
        view: root
        ownPath: RouteNames.path(root.routeName)
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: !screenModel.isRebuildingContent
        sourceComponent: LibraryScreenContentWidget {
            pageName: RouteNames.bottomNavLibrary
        }
    }
}
