import QtQuick
import Ondrix.Kit

// A view of a higher layer, or of a part still to come, that registers itself
// by name, given its inputs as properties. A name no view has is a fault and
// warned about; only a view another part provides later (`providedLater`)
// may be missing quietly, and shows nothing until it is registered.
Loader {
    id: root

    property string viewName
    property var viewProperties: ({})
    property bool providedLater: false

    // Bumped when a view of this name comes or goes, so `available` asks again.
    property int registrations: 0
    readonly property bool available: viewName !== "" && registrations >= 0 && ViewRegistry.contains(viewName)

    function applyProperties() {
        if (!item || !viewProperties)
            return
        for (const key in viewProperties) {
            if (key in item)
                item[key] = viewProperties[key]
        }
    }

    function checkName() {
        if (viewName !== "" && !available && !providedLater)
            console.warn("No view is registered under the name \"" + viewName + "\"")
    }

    Connections {
        target: ViewRegistry
        function onViewsChanged(name) {
            if (name === root.viewName)
                root.registrations++
        }
    }

    active: available
    sourceComponent: available ? ViewRegistry.componentFor(viewName, root) : null
    onLoaded: applyProperties()
    onViewPropertiesChanged: applyProperties()
    onViewNameChanged: checkName()
    Component.onCompleted: checkName()
}
