import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The bar of the reviews and web view screens: the back button at the left
// and the title centred in 65% of the window width (18, shrinking to 12,
// then cut).
AppBarFrame {
    id: root

    property string title
    property CenteredAppBarModel model: null

    readonly property alias backButton: back
    readonly property alias titleText: titleLabel

    narrowToolbarHeight: 56
    contentHeight: back.height

    Component { id: ownModel; CenteredAppBarModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "CenteredAppBarModel") || ownModel.createObject(root)

    Item {
        width: parent.width
        height: root.contentHeight
        anchors.verticalCenter: parent.verticalCenter

        BackButtonWidget {
            id: back
            // The bar hands its back button its own model.
            model: root.model ? root.model.backButtonModel : null
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            id: titleLabel
            objectName: "appBarTitle"
            anchors.centerIn: parent
            width: WindowMetrics.windowSize.width * 0.65
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            readonly property var style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 18 })
            font: style.font
            color: style.color
            textFormat: Text.PlainText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
            text: root.title
        }
    }
}
