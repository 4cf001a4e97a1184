import QtQuick
import Ondrix.Kit
import Ondrix.Components

// One tile of the account-type and specialization lists: full width, 65
// high, fully rounded; a selected tile has a grey border and a check mark.
Item {
    id: root

    property string title
    property bool selected: false
    signal tapped()

    implicitWidth: 300
    implicitHeight: 65

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: FFTheme.inputFieldBackground
        border.width: root.selected ? 1.5 : 0
        border.color: FFTheme.subtleBorder
    }
    FFText {
        anchors.left: parent.left
        anchors.leftMargin: 30
        anchors.right: check.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        elide: Text.ElideRight
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                     { fontSize: OnboardingUtils.scaledSize(7), fontWeight: 400 })
    }
    Text {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 25
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        visible: root.selected
        text: Icons.glyph("material-check-circle")
        font.family: Icons.family("material-check-circle")
        font.pixelSize: 24
        color: FFTheme.primary
        textFormat: Text.PlainText
    }
    FFTapArea {
        anchors.fill: parent
        onActivated: root.tapped()
    }
}
