import QtQuick
import Ondrix.Kit
import Ondrix.Pages.Shared
import Ondrix.Pages.Library

// Another profile's library, or the library section an app link names.
Item {
    id: root

    readonly property string routeName: RouteNames.profileLibrary
    // The profile's listing; none when an app link opened the screen.
    property var profileJSON: null
    readonly property LibraryScreenModel model: screenModel
    readonly property Item content: loader.item as Item

    LibraryScreenModel {
        id: screenModel
        view: root
        ownPath: RouteNames.path(root.routeName)
    }

    ProfileLibraryLoader {
        id: loader
        profileJSON: root.profileJSON
        anchors.fill: parent
        active: !screenModel.isRebuildingContent
        sourceComponent: LibraryScreenContentWidget {
            pageName: RouteNames.profileLibrary
            profileJSON: ((parent as ProfileLibraryLoader)?.profileJSON !== undefined && (parent as ProfileLibraryLoader)?.profileJSON !== null) ? (parent as ProfileLibraryLoader)?.profileJSON : null
        }
    }
}
