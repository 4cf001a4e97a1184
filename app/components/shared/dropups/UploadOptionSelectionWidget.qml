import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// "Choose Source" for an image pick: the gallery only. Closes with the
// chosen source; dismissed, with none.
Item {
    id: root

    property color backgroundColor: FFTheme.primaryBackground
    property UploadOptionSelectionModel model: null

    readonly property alias galleryOption: gallery

    Component { id: ownModel; UploadOptionSelectionModel {} }
    // On a side sheet (at the window's right edge) the box takes the panel's
    // shape: its left corners rounded, those against the edge square.
    property real sideCornerRadius: -1
    Component.onCompleted: {
        if (!model)
            model = FFModels.providedModel(root, "UploadOptionSelectionModel") || ownModel.createObject(root)
        const route = Dropup.route()
        if (route && route.sideSheet)
            sideCornerRadius = route.cornerRadius
    }

    DropupSheetFrame {
        backgroundColor: root.backgroundColor
        radii: root.sideCornerRadius < 0 ? ({ "topLeft": 32, "topRight": 32 })
                                         : ({ "topLeft": root.sideCornerRadius, "bottomLeft": root.sideCornerRadius })
        FFText {
            objectName: "chooseSourceTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18, "color": "white" })
            text: "Choose Source"
        }
        Item { width: 1; height: 20 }
        FFTapArea {
            id: gallery
            objectName: "chooseSourceGallery"
            width: parent.width
            height: 56
            onActivated: root.model.chooseGallery(root)
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: root.model ? root.model.tileColor(root.backgroundColor) : root.backgroundColor
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 12
                FFIcon { name: "ri-image-line"; size: 22; color: "white" }
                FFText { anchors.verticalCenter: parent.verticalCenter; text: "Gallery" }
            }
        }
    }
}
