pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Documents proving the rights to a song: a named photo or PDF each, kept as the song's list.
Item {
    id: root
    property var song: ({})
    property var savedCallback: null
    onModelChanged: if (model) { model.song = song; model.savedCallback = savedCallback }

    property ContentProofOfRightsUploadDropupModel model: null

    Component { id: ownModel; ContentProofOfRightsUploadDropupModel {} }
    Component.onCompleted: if (!model) model = FFModels.providedModel(root, "ContentProofOfRightsUploadDropupModel") || ownModel.createObject(root)

    DropupSheetFrame {
        FFText {
            objectName: "uploadSheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": "white" })
            text: "Upload proof of rights documents for song"
        }
        Item { width: 1; height: 20 }
        FFText {
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 11, "color": FFTheme.tertiary })
            text: "These assist when evaluating any infringement claims against your content. Files should be photos and/or PDFs. Max size 20MB."
        }
        Item { width: 1; height: 25 }
        UploadRows { rows: root.model ? root.model.uploadProgressList : null }
        Item { width: 1; height: 25 }
        FFSpinner {
            objectName: "uploadSheetSpinner"
            visible: root.model && root.model.isLoading
            width: 30
            height: 30
            color: "white"
        }
        Item { width: 1; height: 25; visible: root.model && root.model.isLoading }
        TextField {
            id: nameField
            objectName: "documentNameField"
            FFFocusRing {}
            width: parent.width
            height: 50
            placeholderText: "Name the document/photo"
            color: "white"
            placeholderTextColor: FFTheme.tertiary
            font.family: FFTheme.fontFamily
            font.pixelSize: 15
            leftPadding: 16
            background: Rectangle { radius: 45; color: FFTheme.inputFieldBackground }
            text: root.model ? root.model.documentName : ""
            onTextEdited: if (root.model) root.model.documentName = text
            onAccepted: focus = false
        }
        Item { width: 1; height: 15 }
        DropupActionButton {
            objectName: "selectDocumentImageButton"
            text: "Select image"
            action: () => new Promise(done => root.model.selectImage().then(done))
        }
        Item { width: 1; height: 12 }
        DropupActionButton {
            objectName: "selectDocumentPdfButton"
            grey: true
            text: "Select PDF"
            action: () => new Promise(done => root.model.selectPdf().then(done))
        }
        Item { width: 1; height: 25 }
        FFText {
            visible: root.model && root.model.uploadedDocumentNames.length > 0
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": "white" })
            text: "Uploaded documents"
        }
        Column {
            width: parent.width
            spacing: 15
            Repeater {
                model: root.model ? root.model.uploadedDocumentNames : []
                Item {
                    id: documentRow
                    required property string modelData
                    required property int index
                    width: parent.width
                    height: 24
                    FFText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": "white" })
                        text: documentRow.modelData
                    }
                    FFIcon {
                        objectName: "deleteDocument_" + documentRow.index
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ri-close-line"
                        size: 16
                        color: FFTheme.primary
                        FFTapArea { anchors.fill: parent; onActivated: root.model.askToDeleteDocument(root, documentRow.index) }
                    }
                }
            }
        }

    }
}
