import QtQuick
import QtQuick.Dialogs

// The system's open-file dialog for the upload pickers. It reports the chosen
// files once, or that it was dismissed, and is then thrown away.
FileDialog {
    id: dialog

    property bool multiple: false
    signal chosen(var urls)
    signal dismissed()

    fileMode: multiple ? FileDialog.OpenFiles : FileDialog.OpenFile
    onAccepted: dialog.chosen(dialog.multiple ? dialog.selectedFiles : [dialog.selectedFile])
    onRejected: dialog.dismissed()
}
