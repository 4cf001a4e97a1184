import QtQuick
import Ondrix.Kit
import Ondrix.Components

// Reports a song for a reason chosen from the list, with details (required
// for "Other"). Closes itself after the platform has taken the report.
Item {
    id: root

    // The song's listing.
    property var song

    readonly property alias model: sheetModel
    readonly property alias reasonDropDown: reasons
    readonly property alias reportButton: button
    readonly property alias detailsField: details

    ReportSongDropupModel {
        id: sheetModel
        song: root.song
    }

    DropupSheetFrame {
        Text {
            objectName: "reportTitle"
            width: parent.width
            height: 34
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            font.family: FFTheme.fontFamily
            font.pixelSize: 22
            color: FFTheme.primaryText
            text: sheetModel.title
        }
        Item { width: 1; height: 24 }
        FFDropDown {
            id: reasons
            objectName: "reportReason"
            width: parent.width
            controller: sheetModel.reasonController
            hintText: "Select a reason"
            options: sheetModel.reasonLabels
            borderRadius: 16
            onChanged: (value) => sheetModel.chooseReason(value === undefined || value === null ? "" : String(value))
        }
        Item { width: 1; height: 16 }
        SheetTextField {
            id: details
            objectName: "reportDetails"
            width: parent.width
            multiLine: true
            maximumLines: 4
            controller: sheetModel.detailsController
            hint: "Please provide additional details about your report..."
        }
        Item { width: 1; height: 20 }
        DropupActionButton {
            id: button
            objectName: "reportSongButton"
            text: "Report song"
            action: () => new Promise(done => sheetModel.reportSongTask().then(done))
        }
    }
}
