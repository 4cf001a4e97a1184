import QtQuick
import Ondrix.Kit
import Ondrix.Components

// A round play-queue icon over "Go to play queue", both at the end edge. A tap
// opens the play queue screen with its own app bar.
Item {
    id: root

    property GoToPlayQueueButtonItemModel model: null

    implicitWidth: Math.max(box.width, labelText.implicitWidth)
    implicitHeight: box.height + 2 + labelText.implicitHeight

    Component { id: ownModel; GoToPlayQueueButtonItemModel {} }
    // The model handed down, else one of its own, which starts and ends with this view.
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "GoToPlayQueueButtonItemModel") || ownModel.createObject(root)

    Rectangle {
        id: box
        objectName: "goToPlayQueueBox"
        x: root.width - width
        width: 15 + 2 * 9
        height: width
        radius: 30
        color: FFTheme.background1B

        Text {
            anchors.centerIn: parent
            width: 15
            height: 15
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.model ? root.model.iconText : ""
            font.family: root.model ? root.model.iconFamily : ""
            font.pixelSize: 15
            color: "white"
        }
    }

    FFText {
        id: labelText
        objectName: "goToPlayQueueLabel"
        x: root.width - width
        y: box.height + 2
        width: Math.min(implicitWidth, root.width)
        maximumLineCount: 1
        elide: Text.ElideRight
        text: root.model ? root.model.label : ""
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
            "fontSize": 11,
            "fontWeight": 400,
            "color": FFTheme.text84
        })
    }

    FFTapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onActivated: root.model.openPlayQueue()
    }
}
