import QtQuick
import Ondrix.Kit
import Ondrix.Common

// The progress rows of an upload list, 15 pixels apart, in the order added.
Column {
    id: root

    property UploadProgressListModel rows: null

    width: parent ? parent.width : 300
    spacing: 15

    Repeater {
        model: root.rows
        UploadItemWidget {
            required property int uploadIndex
            required property string label
            required property real uploadProgress
            required property bool uploadFailed
            required property string statusText
            required property bool cancellable
            objectName: "uploadRow_" + uploadIndex
            width: root.width
            fileName: label
            uploadProgress: this.uploadProgress
            uploadFailed: this.uploadFailed
            statusText: this.statusText
            cancellable: this.cancellable
            onCancel: root.rows.cancel(uploadIndex)
        }
    }
}
