import QtQuick
import Ondrix.Kit

// A full-width pill button of the kit's sheets: the theme's primary-button
// colours, or with `accent` the darker primary (with `danger` the prominent
// red) with a white label. Sheets hand it a promise that a model's task
// settles (`task.then(done)`), which the button waits on with its spinner.
FFButtonWidget {
    id: root

    property bool accent: false
    // A destructive action: white on the prominent red.
    property bool danger: false
    // A secondary choice: the lighter grey with a dark label.
    property bool grey: false

    width: parent ? parent.width : implicitWidth
    options: FFButtonOptions {
        height: 50
        color: root.danger ? FFTheme.prominentRed : root.grey ? FFTheme.tertiaryLighter : root.accent ? FFTheme.darkerPrimary : FFTheme.primaryButtonBackground
        textStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, {
            "fontSize": 16,
            "fontWeight": 400,
            "color": root.accent || root.danger ? "white" : FFTheme.primaryButtonText
        })
        borderRadius: 45
        iconPadding: ({ "end": 8 })
    }
}
