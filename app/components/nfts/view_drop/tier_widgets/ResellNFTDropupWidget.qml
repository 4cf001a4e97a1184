import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// Puts one serial, or every serial the user holds, up for sale again: the
// terms, the listing window, the collectible itself, a fee row per serial
// with their total against the PLIM balance, the disclaimer and the button.
Item {
    id: root

    property collectibleTier nft
    property var tokenIdWithSerial: null
    property bool relistAll: false
    readonly property alias model: sheetModel

    readonly property alias resellButton: button

    ResellNFTDropupModel {
        id: sheetModel
        relistAll: root.relistAll
        nft: root.nft
        tokenIdWithSerial: (root.tokenIdWithSerial !== undefined && root.tokenIdWithSerial !== null) ? root.tokenIdWithSerial : ""
    }
    // The kit's date picker, then its time picker, each opening on today
    // and now; neither looks at the other field.
    DateTimePickers {
        id: startPickers
        objectName: "resellStartPickers"
        dateTitle: "Start Date"
        timeTitle: "Start Time"
        returnFocusTo: startField.tap
        onPicked: (y, mo, d, h, mi) => { if (root.model) root.model.setStartDateTime(new Date(y, mo - 1, d, h, mi, 0)) }
    }
    DateTimePickers {
        id: endPickers
        objectName: "resellEndPickers"
        dateTitle: "End Date"
        timeTitle: "End Time"
        returnFocusTo: endField.tap
        onPicked: (y, mo, d, h, mi) => { if (root.model) root.model.setEndDateTime(new Date(y, mo - 1, d, h, mi, 0)) }
    }

    DropupSheetFrame {
        contentSpacing: 18
        Text {
            objectName: "resellHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model ? root.model.heading : ""
            color: "white"
            font.family: FFTheme.fontFamily
            font.pixelSize: 20
        }
        FFSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.model !== null && root.model.isLoadingConstants && !root.model.constantsPresent
        }
        Column {
            id: body
            objectName: "resellBody"
            width: parent.width
            spacing: 22
            visible: root.model !== null && root.model.constantsPresent

            ResellSaleDetailsWidget { objectName: "resellTerms"; model: root.model }

            DateField {
                id: startField
                objectName: "resellStartField"
                label: "Start Date & Start Time"
                value: root.model ? root.model.startText : ""
                onPick: startPickers.open(root.model.startPickerFirstDate(), root.model.startPickerLastDate())
            }
            Column {
                width: parent.width
                spacing: 8
                DateField {
                    id: endField
                    objectName: "resellEndField"
                    label: "End Date & End Time"
                    value: root.model ? root.model.endText : ""
                    onPick: endPickers.open(root.model.endPickerFirstDate(), root.model.endPickerLastDate())
                }
                Text { font.family: FFTheme.fontFamily; text: "Longest duration for a listing is 6 months"; color: FFTheme.secondaryText; font.pixelSize: 12 }
            }

            FFSpinner { visible: root.model !== null && root.model.isLoadingVisuals; anchors.horizontalCenter: parent.horizontalCenter }
            NFTVisualDetailsWidget {
                visible: root.model !== null && !root.model.isLoadingVisuals && root.model.visuals.length > 0
                visuals: root.model ? root.model.visuals : []
            }
            NFTDetailsWidget { width: parent.width; nft: root.nft; showDropTitle: false; hideLinks: false }
            FFSpinner { visible: root.model !== null && root.model.isLoadingSongs; anchors.horizontalCenter: parent.horizontalCenter }
            NFTAudioDetailsWidget {
                width: parent.width
                visible: root.model !== null && !root.model.isLoadingSongs && root.model.songs.count > 0
                songs: root.model ? root.model.songs : null
            }
            OverviewDetailsWidget { width: parent.width; nft: root.nft }
            FFSpinner { visible: root.model !== null && root.model.isLoadingUnlockables; anchors.horizontalCenter: parent.horizontalCenter }
            NFTUnlockablesWidget {
                width: parent.width
                visible: root.model !== null && !root.model.isLoadingUnlockables && root.model.unlockables.length > 0
                nft: root.nft
                unlockables: root.model ? root.model.unlockables : []
            }
            TokenDetailsWidget {
                width: parent.width
                nft: root.nft
                visuals: root.model ? root.model.visuals : []
                songs: root.model ? root.model.songs : null
            }

            Column {
                id: feesColumn
                objectName: "resellFees"
                width: parent.width
                spacing: 10
                TierSectionTitleWidget { width: parent.width; title: "RESELL LISTING FEES" }
                FFText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.model ? root.model.feesDescription : ""
                    color: FFTheme.secondaryText
                }
                Repeater {
                    objectName: "resellFeeRows"
                    model: root.model ? root.model.feeRows : []
                    delegate: ResellFeeItemWidget {
                        id: feeRow
                        required property resaleFeeRow modelData
                        width: feeRow.parent ? feeRow.parent.width : 0
                        row: feeRow.modelData
                    }
                }
                Item {
                    width: parent.width
                    height: totals.implicitHeight
                    FFText { text: "TOTAL"; color: "white" }
                    Column {
                        id: totals
                        anchors.right: parent.right
                        Row {
                            anchors.right: parent.right
                            FFText { objectName: "resellTotalPlim"; text: root.model ? root.model.totalPlimText : ""; color: "white" }
                        }
                        FFText { objectName: "resellTotalUsd"; anchors.right: parent.right; text: root.model ? root.model.totalUsdText : ""; color: FFTheme.secondaryText }
                    }
                }
                FFText {
                    objectName: "resellBalance"
                    width: parent.width
                    visible: root.model !== null && root.model.hasBalance
                    horizontalAlignment: Text.AlignRight
                    text: root.model ? root.model.balanceText : ""
                    color: root.model && root.model.balanceSufficient ? FFTheme.secondaryText : FFTheme.amountRed
                }
            }

            Text {
                objectName: "resellDisclaimer"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model ? root.model.disclaimer : ""
                color: FFTheme.secondaryText
                font.family: FFTheme.fontFamily
                font.pixelSize: 12
            }
            DropupActionButton {
                id: button
                objectName: "resellButton"
                accent: true
                text: root.model ? root.model.buttonText : ""
                action: () => root.model && !root.model.isSubmitting
                    ? new Promise(done => root.model.submit(root).then(done)) : null
            }
        }
    }

    component DateField: Column {
        id: dateField
        property string label
        property string value
        signal pick()
        readonly property alias tap: fieldTap
        width: parent ? parent.width : 0
        spacing: 8
        FFText { text: dateField.label; color: FFTheme.secondaryText }
        Rectangle {
            width: parent.width
            height: 52
            radius: 26
            color: FFTheme.inputFieldBackground
            FFText {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: dateField.value.length > 0 ? dateField.value : dateField.label
                color: dateField.value.length > 0 ? FFTheme.primaryText : FFTheme.tertiary
            }
            FFTapArea { id: fieldTap; objectName: dateField.objectName + "Tap"; anchors.fill: parent; ringRadius: 26; onActivated: dateField.pick() }
        }
    }
}
