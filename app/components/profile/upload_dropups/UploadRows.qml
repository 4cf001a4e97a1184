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
            id: row
            // The row's own figures come in under the model's names; the
            // widget's like-named properties are bound to them, not redeclared.
            required property var model
            objectName: "uploadRow_" + model.uploadIndex
            // Repeated into the list, which holds the rows' model.
            readonly property UploadRows list: row.parent as UploadRows
            width: row.list ? row.list.width : 0
            fileName: model.label
            uploadProgress: model.uploadProgress
            uploadFailed: model.uploadFailed
            statusText: model.statusText
            cancellable: model.cancellable
            onCancel: row.list?.rows?.cancel(row.model.uploadIndex)
        }
    }
}
