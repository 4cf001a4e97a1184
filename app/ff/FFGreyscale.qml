import QtQuick
import Ondrix.Kit

// Draws `source` (a sibling item) in grey while `active`: its colours blended
// by saturation into grey. The software renderer has no shaders: there the
// source stays as it is and `fallbackOpacity` dims it instead.
Item {
    id: root

    property Item source: null
    property bool active: true
    property real fallbackOpacity: 0.45

    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    readonly property bool shading: active && !software && source !== null

    Binding {
        target: root.source
        property: "opacity"
        value: root.fallbackOpacity
        when: root.active && root.software && root.source !== null
    }

    ShaderEffectSource {
        id: texture
        anchors.fill: parent
        visible: false
        sourceItem: root.shading ? root.source : null
        hideSource: root.shading
    }
    ShaderEffect {
        objectName: "greyscaleEffect"
        anchors.fill: parent
        visible: root.shading
        property variant source: texture
        fragmentShader: "qrc:/ondrix/kit/shaders/greyscale.frag.qsb"
    }
}
