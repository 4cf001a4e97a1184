import QtQuick
import Ondrix.Kit
import Ondrix.Components

// "Mint Collectible Drop": the minting screen for a verified user, else the
// identity-verification-required sheet.
Rectangle {
    id: root

    implicitWidth: row.implicitWidth + 40
    implicitHeight: 40
    radius: 32
    color: FFTheme.darkerPrimary

    MintNewDropButtonModel { id: button; view: root }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        Text { text: "Mint Collectible Drop"; color: "white"; font.family: FFTheme.fontFamily; font.pixelSize: 12; font.weight: Font.Light }
        MusicGlyph { name: "material-add"; size: 14; anchors.verticalCenter: parent.verticalCenter }
    }
    FFTapArea {
        objectName: "mintNewDropButton"
        anchors.fill: parent
        ringRadius: 32
        onActivated: { HapticFeedback.lightImpact(); button.open(root) }
    }
}
