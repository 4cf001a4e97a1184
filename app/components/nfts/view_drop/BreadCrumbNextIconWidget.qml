import QtQuick
import Ondrix.Components
import Ondrix.Kit

// The separator between breadcrumb steps.
MusicGlyph {
    name: "material-chevron-right"
    size: 13
    color: FFTheme.tertiary
}
