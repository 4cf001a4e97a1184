import QtQuick
import Ondrix.Kit

// A view that another part of the application registers by name, given its
// inputs as properties. Shows nothing while no view has that name.
Loader {
    id: root

    property string viewName
    property var viewProperties: ({})

    readonly property bool available: viewName !== "" && ViewRegistry.contains(viewName)

    function applyProperties() {
        if (!item || !viewProperties)
            return
        for (const key in viewProperties) {
            if (key in item)
                item[key] = viewProperties[key]
        }
    }

    active: available
    sourceComponent: available ? ViewRegistry.componentFor(viewName, root) : null
    onLoaded: applyProperties()
    onViewPropertiesChanged: applyProperties()
}
