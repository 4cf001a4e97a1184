import QtQuick
import Ondrix.Kit

// A pill of the owner's music headers: an icon and a label, or a small
// progress ring while its action runs (taps are ignored then).
FFTapArea {
    id: pill

    property string label
    property string icon
    property bool busy: false

    width: content.implicitWidth + 28
    height: 34
    enabled: !busy

    Rectangle { anchors.fill: parent; radius: height / 2; color: FFTheme.darkerPrimary }
    Row {
        id: content
        visible: !pill.busy
        anchors.centerIn: parent
        spacing: 6
        FFIcon { anchors.verticalCenter: parent.verticalCenter; name: pill.icon; size: 16; color: "white" }
        FFText { anchors.verticalCenter: parent.verticalCenter; text: pill.label }
    }
    FFSpinner {
        objectName: "profileMusicPillBusy"
        visible: pill.busy
        anchors.centerIn: parent
        width: 18; height: 18
    }
}
