import QtQuick
import Ondrix.Components

// The separator between breadcrumb steps.
MusicGlyph {
    codePoint: 0xE5CC
    size: 13
    color: "#999999"
}
