pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// One tier of a saved draft in six sections: details, sale terms,
// royalties, audio, visuals and unlockable perks. Each change is stored at
// once; back returns to the mint page, which reads the draft again.
CustomPageScaffold {
    id: page

    readonly property string routeName: screenModel.routeName
    property string hiveStorageCollectionName: ""
    property string hiveStorageBoxName: ""
    property int tierIndex: 0

    readonly property AddNFTTierScreenModel model: screenModel
    readonly property tierEditorTexts initial: screenModel.initial
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property var constants: MintingConstants.values
    readonly property alias scroller: flick

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: bar
    onTap: unfocusNode.forceActiveFocus()

    AddNFTTierScreenModel {
        id: screenModel
        view: page
        hiveStorageCollectionName: page.hiveStorageCollectionName
        hiveStorageBoxName: page.hiveStorageBoxName
        tierIndex: page.tierIndex
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    ActionButtonAppBarWidget { id: bar; objectName: "tierAppBar"; title: "Add Collectible Tier" }

    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
    readonly property var labelStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText })

    component Note: FFText {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
        visible: text.length > 0
    }
    component WideButton: Rectangle {
        id: wide
        property string label
        property string icon: "material-add"
        signal activated()
        width: parent ? parent.width : 0
        height: 54
        radius: 45
        color: FFTheme.inputFieldBackground
        Row {
            anchors.centerIn: parent
            spacing: 8
            FFIcon { name: wide.icon; size: 18; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter }
            FFText { anchors.verticalCenter: parent.verticalCenter; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: wide.label }
        }
        FFTapArea { objectName: wide.objectName + "Tap"; anchors.fill: parent; ringRadius: 27; onActivated: wide.activated() }
    }
    component SwitchRow: Item {
        id: switchRow
        property string label
        property bool checked: false
        signal toggled(bool value)
        width: parent ? parent.width : 0
        height: 44
        FFText { anchors.verticalCenter: parent.verticalCenter; width: parent.width - toggle.width - 10; elide: Text.ElideRight; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: switchRow.label }
        Switch {
            id: toggle
            objectName: switchRow.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: switchRow.checked
            onToggled: switchRow.toggled(checked)
            FFFocusRing { controlRadius: 14 }
        }
    }
    readonly property string defaultArtwork: "qrc:/ondrix/images/default_music_listing.svg"

    // One upload in flight: its name, "Failed", "Success" or the rounded
    // percentage, a close control below 1.0 and on a failed row, and a thin
    // bar of the share sent, red, green or the primary colour.
    component UploadItemWidget: Item {
        id: uploadItem
        property string fileName
        property real uploadProgress: 0
        property bool uploadFailed: false
        signal cancel()
        // The value the bar shows, kept within 0 to 1.
        readonly property real shown: Math.max(0, Math.min(1, uploadProgress))
        readonly property color barColor: uploadFailed ? FFTheme.amountRed
                                        : uploadProgress >= 1 ? FFTheme.amountGreen : FFTheme.primary
        width: parent ? parent.width : 0
        implicitHeight: 36
        FFText {
            objectName: "uploadItemName"
            anchors.left: parent.left
            anchors.right: uploadStatus.left
            anchors.rightMargin: 10
            elide: Text.ElideMiddle
            style: page.labelStyle
            text: uploadItem.fileName
        }
        Row {
            id: uploadStatus
            anchors.right: parent.right
            spacing: 8
            FFText {
                objectName: "uploadItemStatus"
                anchors.verticalCenter: parent.verticalCenter
                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                    "fontSize": 13, "color": uploadItem.uploadFailed ? FFTheme.amountRed : FFTheme.primaryText })
                text: uploadItem.uploadFailed ? "Failed"
                    : uploadItem.uploadProgress >= 1 ? "Success" : Math.round(uploadItem.uploadProgress * 100) + "%"
            }
            FFTapArea {
                objectName: "uploadItemCancel"
                visible: uploadItem.uploadFailed || uploadItem.uploadProgress < 1
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                ringRadius: 11
                onActivated: uploadItem.cancel()
                FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 16; color: FFTheme.primary }
            }
        }
        Rectangle {
            objectName: "uploadItemTrack"
            y: 28
            width: 0.8 * WindowMetrics.windowSize.width
            height: 2.5
            radius: 1.25
            color: FFTheme.accent4
            Rectangle {
                objectName: "uploadItemBar"
                height: parent.height
                radius: parent.radius
                width: parent.width * uploadItem.barValue
                color: uploadItem.barColor
            }
        }
        property real barValue: shown
        Behavior on barValue { NumberAnimation { duration: 500 } }
    }
    // A section's uploads: "Uploading files..." over one row each, in the order added.
    component UploadList: Column {
        id: uploadList
        property UploadProgressListModel rows: null
        visible: rows !== null && rows.count > 0
        width: parent ? parent.width : 0
        spacing: 8
        FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "Uploading files..." }
        Repeater {
            model: uploadList.rows
            delegate: UploadItemWidget {
                id: uploadRow
                // The row's figures under the model's names, bound to the widget's own.
                required property var model
                objectName: "uploadRow"
                fileName: uploadRow.model.label
                uploadProgress: uploadRow.model.uploadProgress
                uploadFailed: uploadRow.model.uploadFailed
                onCancel: uploadList.rows.cancel(uploadRow.model.uploadIndex)
            }
        }
    }
    component ListRow: Rectangle {
        id: listRow
        property string title
        property bool openable: true
        signal opened()
        signal removed()
        width: parent ? parent.width : 0
        height: 54
        radius: 27
        color: FFTheme.inputFieldBackground
        FFText { x: 24; width: parent.width - 110; anchors.verticalCenter: parent.verticalCenter; elide: Text.ElideRight; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: listRow.title }
        FFTapArea { objectName: listRow.objectName + "Open"; visible: listRow.openable; anchors.fill: parent; ringRadius: 27; onActivated: listRow.opened() }
        FFIcon {
            visible: listRow.openable
            anchors.right: rowDelete.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "ri-arrow-right-s-line"
            size: 20
            color: FFTheme.primaryText
        }
        FFTapArea {
            id: rowDelete
            objectName: listRow.objectName + "Delete"
            width: 30
            height: 30
            ringRadius: 15
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            onActivated: listRow.removed()
            FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 18; color: FFTheme.amountRed }
        }
    }

    FFSpinner { visible: screenModel.loading; y: 20; anchors.horizontalCenter: parent.horizontalCenter; width: 30; height: 30 }

    Flickable {
        id: flick
        objectName: "tierScroll"
        anchors.fill: parent
        visible: screenModel.hasTier
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 80
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Rectangle { anchors.fill: body; anchors.margins: -page.sidePadding; color: FFTheme.primaryBackground; z: -1 }

        Column {
            id: body
            x: page.sidePadding
            y: 20
            width: flick.width - 2 * page.sidePadding
            spacing: 60

            // ---- tier details ----
            Column {
                objectName: "tierDetailsSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "tierDetailsTitle"; title: "TIER DETAILS"; iconName: "ri-file-info-line" }
                Note { text: (page.constants.nftTierDescription !== undefined && page.constants.nftTierDescription !== null) ? page.constants.nftTierDescription : "" }
                MintTextField {
                    objectName: "tierNameField"
                    label: "Tier Name"
                    hint: "Enter Tier Name (Ex. Gold, Ticket, etc)"
                    initialText: page.initial.tierName
                    onEdited: (t) => screenModel.setTierName(t)
                }
                Column {
                    width: parent ? parent.width : 0
                    spacing: 8
                    FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "Tier Tag Color" }
                    // The tag colour's bar and the palette: a tap anywhere
                    // on the row opens the picker.
                    Item {
                        objectName: "tagColorRow"
                        width: parent ? parent.width : 0
                        height: 36
                        Rectangle {
                            objectName: "tagColorBar"
                            anchors.left: parent.left
                            anchors.right: paletteIcon.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            height: 3
                            color: screenModel.tagColor.length > 0 ? screenModel.tagColor : "transparent"
                        }
                        FFIcon {
                            id: paletteIcon
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: "ri-palette-line"
                            size: 22
                            color: FFTheme.primaryText
                        }
                        FFTapArea { objectName: "tagColorRowTap"; anchors.fill: parent; ringRadius: 8; onActivated: screenModel.openColorPicker() }
                    }
                }
                MintTextField {
                    objectName: "nftNameField"
                    label: "Collectible Name"
                    hint: "Enter Collectible Name"
                    initialText: page.initial.nftName
                    onEdited: (t) => screenModel.setNftName(t)
                }
                MintTextField {
                    objectName: "supplyField"
                    label: "Amount of Tokens (Editions/Supply)"
                    hint: "Amount of Tokens (Editions/Supply)"
                    initialText: page.initial.supply
                    warning: screenModel.supplyWarning
                    onEdited: (t) => screenModel.setSupplyText(t)
                }
                MintTextField {
                    objectName: "symbolField"
                    label: "Collectible Symbol"
                    hint: "Collectible Symbol (Ex. PLIM, ABC, Emoji, etc)"
                    initialText: page.initial.nftSymbol
                    onEdited: (t) => screenModel.setNftSymbol(t)
                }
                MintTextField {
                    objectName: "descriptionField"
                    label: (page.constants.nftTierDescriptionFieldLabel !== undefined && page.constants.nftTierDescriptionFieldLabel !== null) ? page.constants.nftTierDescriptionFieldLabel : "Description"
                    hint: "Description"
                    multiLine: true
                    initialText: page.initial.description
                    onEdited: (t) => screenModel.setDescription(t)
                }
                MintTextField {
                    objectName: "memoField"
                    label: "Memo"
                    hint: "Memo (optional)"
                    initialText: page.initial.memo
                    onEdited: (t) => screenModel.setMemo(t)
                }
                Note { text: "Limit Collectible Access to Non-US Citizens (Only non-US citizens can bid or buy in this tier)" }
                SwitchRow {
                    objectName: "usRestriction"
                    label: "Limit Access to Non-US Citizens"
                    checked: screenModel.usRestricted
                    onToggled: (v) => screenModel.setUsRestricted(v)
                }
                Note { text: "Is this an Event Ticket? (Please check this box to turn this collectible into a event access token)" }
                SwitchRow {
                    objectName: "eventTicket"
                    label: "Is this an Event Ticket?"
                    checked: screenModel.hasEvent
                    onToggled: (v) => screenModel.setHasEvent(v)
                }
            }

            // ---- sale terms ----
            Column {
                objectName: "saleSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "saleDetailsTitle"; title: "WHAT KIND OF SALE IS THIS?"; iconName: "ri-exchange-dollar-line" }
                // Packed at the start on large windows, else spread over the row.
                Row {
                    id: saleTabs
                    readonly property real spread: GlobalConstants.isLargeScreen ? -1 : (width - 2 * spacing) / 3
                    width: parent ? parent.width : 0
                    spacing: 10
                    SaleTypeTabItemWidget { objectName: "saleAuction"; width: saleTabs.spread > 0 ? saleTabs.spread : implicitWidth; label: "Auction"; selected: screenModel.saleType === "AUCTION"; onTapped: screenModel.selectSaleType("AUCTION") }
                    SaleTypeTabItemWidget { objectName: "saleFixed"; width: saleTabs.spread > 0 ? saleTabs.spread : implicitWidth; label: "Fixed Price"; selected: screenModel.saleType === "FIXED_PRICE"; onTapped: screenModel.selectSaleType("FIXED_PRICE") }
                    SaleTypeTabItemWidget { objectName: "saleNotForSale"; width: saleTabs.spread > 0 ? saleTabs.spread : implicitWidth; label: "Not for Sale"; selected: screenModel.saleType === "NOT_FOR_SALE"; onTapped: screenModel.selectSaleType("NOT_FOR_SALE") }
                }
                Column {
                    visible: screenModel.saleType !== "NOT_FOR_SALE"
                    width: parent ? parent.width : 0
                    spacing: 8
                    Item {
                        width: parent ? parent.width : 0
                        height: 40
                        FFText {
                            anchors.verticalCenter: parent.verticalCenter
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText })
                            text: screenModel.saleType === "FIXED_PRICE" && screenModel.usdEntry ? "Price (USD)" : "Price (PLIM)"
                        }
                        Row {
                            visible: screenModel.saleType === "FIXED_PRICE"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            FFText { anchors.verticalCenter: parent.verticalCenter; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "USD-pegged drop" }
                            Switch {
                                objectName: "pegSwitch"
                                checked: screenModel.pegged
                                onToggled: { HapticFeedback.lightImpact(); screenModel.setPegged(checked) }
                                FFFocusRing { controlRadius: 14 }
                            }
                        }
                    }
                    Row {
                        width: parent ? parent.width : 0
                        spacing: 12
                        PlimFigure {
                            visible: screenModel.saleType === "FIXED_PRICE"
                            anchors.verticalCenter: parent.verticalCenter
                            text: screenModel.entrySign
                        }
                        MintTextField {
                            id: priceField
                            objectName: "priceField"
                            width: parent.width * 0.55
                            hint: screenModel.saleType === "FIXED_PRICE" ? "Enter price in " + (screenModel.usdEntry ? "USD" : "PLIM") : "Enter price in PLIM"
                            initialText: page.initial.price
                            onEdited: (t) => { const kept = screenModel.setPriceText(t); if (kept !== t) priceField.text = kept }
                            Connections { target: screenModel; function onPriceRefill(t) { priceField.text = t } }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            FFText {
                                visible: screenModel.saleType === "AUCTION"
                                objectName: "auctionUsd"
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.amountGreen })
                                text: screenModel.auctionUsdText
                            }
                            FFText {
                                visible: screenModel.saleType === "FIXED_PRICE"
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
                                text: screenModel.usdEntry ? "USD" : "PLIM"
                            }
                            PlimFigure {
                                visible: screenModel.saleType === "FIXED_PRICE"
                                objectName: "fixedApprox"
                                color: screenModel.usdEntry ? FFTheme.amountRed : FFTheme.amountGreen
                                text: screenModel.fixedApproxText
                            }
                        }
                    }
                    FFText {
                        objectName: "priceError"
                        visible: screenModel.priceError.length > 0
                        width: parent ? parent.width : 0
                        horizontalAlignment: Text.AlignRight
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.amountRed })
                        text: screenModel.priceError
                    }
                    Note {
                        visible: screenModel.saleType === "FIXED_PRICE"
                        text: "Selecting 'USD-pegged drop' option will adjust your drop's PLIM price dynamically based on the USD value you've set above. The PLIM price will fluctuate with the exchange rate, while the USD price remains fixed."
                    }
                }
                Column {
                    visible: screenModel.saleType === "AUCTION"
                    width: parent ? parent.width : 0
                    spacing: 8
                    Note { text: "Minimum amount in PLIM each subsequent bid must increase by" }
                    Row {
                        width: parent ? parent.width : 0
                        spacing: 12
                        MintTextField {
                            id: minimumField
                            objectName: "minimumBidField"
                            width: parent.width * 0.55
                            hint: "Minimum bid increase"
                            initialText: page.initial.minimumBid
                            onEdited: (t) => { const kept = screenModel.setMinimumBidText(t); if (kept !== t) minimumField.text = kept }
                        }
                        FFText {
                            anchors.verticalCenter: parent.verticalCenter
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.amountGreen })
                            text: screenModel.minimumBidUsdText
                        }
                    }
                    FFText {
                        visible: screenModel.minimumBidError.length > 0
                        width: parent ? parent.width : 0
                        horizontalAlignment: Text.AlignRight
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.amountRed })
                        text: screenModel.minimumBidError
                    }
                }
                Note { visible: screenModel.saleType === "NOT_FOR_SALE"; text: (page.constants.notForSaleNFTDescription !== undefined && page.constants.notForSaleNFTDescription !== null) ? page.constants.notForSaleNFTDescription : "" }
                Note { text: (page.constants.nftCustomSplitsDescription !== undefined && page.constants.nftCustomSplitsDescription !== null) ? page.constants.nftCustomSplitsDescription : "" }
                WideButton { objectName: "manageSplits"; label: "Manage custom splits"; icon: "ri-pie-chart-line"; onActivated: screenModel.openSplits() }
            }

            // ---- royalties ----
            Column {
                objectName: "royaltiesSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "royaltiesTitle"; title: "COLLECTIBLE ROYALTIES"; iconName: "ri-pie-chart-line" }
                FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: "Streaming Royalties" }
                Note { text: (page.constants.nftStreamingRoyaltiesDescription !== undefined && page.constants.nftStreamingRoyaltiesDescription !== null) ? page.constants.nftStreamingRoyaltiesDescription : "" }
                MintTextField {
                    id: streamingField
                    objectName: "streamingField"
                    hint: "Enter royalty percentage%"
                    initialText: page.initial.streaming
                    warning: screenModel.streamingError
                    onEdited: (t) => { const kept = screenModel.setStreamingText(t); if (kept !== t) streamingField.text = kept }
                }
                FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText }); text: "Creator Royalties" }
                Note { text: (page.constants.nftSalesRoyaltiesDescription !== undefined && page.constants.nftSalesRoyaltiesDescription !== null) ? page.constants.nftSalesRoyaltiesDescription : "" }
                MintTextField {
                    id: creatorField
                    objectName: "creatorField"
                    hint: "Enter royalty percentage%"
                    initialText: page.initial.creator
                    warning: screenModel.creatorError
                    onEdited: (t) => { const kept = screenModel.setCreatorText(t); if (kept !== t) creatorField.text = kept }
                }
            }

            // ---- audio ----
            Column {
                objectName: "audioSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "audioTitle"; title: "ADD AUDIO"; iconName: "ion-ios-musical-notes"; showOptional: true }
                Note { text: (page.constants.nftAudioDescription !== undefined && page.constants.nftAudioDescription !== null) ? page.constants.nftAudioDescription : "" }
                Column {
                    visible: screenModel.songOptions.length > 0
                    width: parent ? parent.width : 0
                    spacing: 16
                    FFDropDown {
                        id: songPicker
                        objectName: "songPicker"
                        width: 300
                        height: 50
                        options: screenModel.songOptions
                        hintText: "Choose a Song"
                        searchHintText: "Search song..."
                        isSearchable: true
                        fillColor: FFTheme.inputFieldBackground
                        borderRadius: 25
                        textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.primaryText })
                        // The picker shows its hint again once the song is in the tier.
                        onChanged: (value) => {
                            if (value === null || value === undefined)
                                return
                            screenModel.processSongSelection(value)
                            Qt.callLater(() => songPicker.controller.value = null)
                        }
                    }
                    FFText { objectName: "songPickerOr"; style: page.labelStyle; text: "OR" }
                }
                WideButton { objectName: "chooseSongs"; label: "Choose File"; icon: "ri-file-upload-line"; onActivated: screenModel.chooseSongs() }
                Repeater {
                    model: screenModel.songs
                    delegate: Rectangle {
                        id: songRow
                        required property tierSongRow modelData
                        required property int index
                        objectName: "songRow"
                        width: parent ? parent.width : 0
                        height: 54
                        radius: 27
                        color: FFTheme.inputFieldBackground
                        FFText {
                            objectName: "songRowTitle"
                            x: 24
                            anchors.right: gated.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            style: page.labelStyle
                            text: songRow.modelData.title
                        }
                        Row {
                            id: gated
                            anchors.right: songDelete.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            FFText {
                                objectName: "songGatedCaption"
                                anchors.verticalCenter: parent.verticalCenter
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.tertiary })
                                text: songRow.modelData.gated ? "NFT-Gated Song" : "Make Song NFT-Gated"
                            }
                            Switch {
                                objectName: "songGatedSwitch"
                                anchors.verticalCenter: parent.verticalCenter
                                checked: songRow.modelData.gated
                                onToggled: screenModel.setSongGated(songRow.index, checked)
                                FFFocusRing { controlRadius: 14 }
                            }
                        }
                        FFTapArea {
                            id: songDelete
                            objectName: "songDelete"
                            width: 30
                            height: 30
                            ringRadius: 15
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            onActivated: screenModel.deleteSong(songRow.index)
                            FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 18; color: FFTheme.primaryText }
                        }
                    }
                }
                UploadList { objectName: "songUploads"; rows: screenModel.songUploadList }
            }

            // ---- visuals ----
            Column {
                objectName: "visualsSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "visualsTitle"; title: "ADD VISUALS"; iconName: "ri-image-line"; showOptional: true }
                Note { text: (page.constants.nftVisualsDescription !== undefined && page.constants.nftVisualsDescription !== null) ? page.constants.nftVisualsDescription : "" }
                WideButton { objectName: "chooseVisuals"; label: "Choose File"; icon: "ri-file-upload-line"; onActivated: screenModel.chooseVisuals() }
                Repeater {
                    model: screenModel.visuals
                    delegate: Column {
                        id: visualRow
                        required property tierVisualRow modelData
                        required property int index
                        objectName: "visualRow"
                        width: parent ? parent.width : 0
                        spacing: 4
                        Rectangle {
                            width: parent ? parent.width : 0
                            height: 54
                            radius: 27
                            color: FFTheme.inputFieldBackground
                            Item {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                width: 28
                                height: 28
                                FFRoundedImage {
                                    id: visualThumb
                                    objectName: "visualThumb"
                                    anchors.fill: parent
                                    radius: 14
                                    fillMode: Image.PreserveAspectCrop
                                    // Videos and other files, and a picture that cannot be read, show the default artwork.
                                    source: visualThumb.broken ? page.defaultArtwork : visualRow.modelData.thumbnail
                                    property bool broken: false
                                    onStatusChanged: if (status === Image.Error) visualThumb.broken = true
                                }
                                VisualItemPlaceholderWidget {
                                    objectName: "visualThumbPlaceholder"
                                    anchors.fill: parent
                                    borderRadius: 14
                                    visible: visualThumb.status === Image.Loading
                                }
                            }
                            FFText { x: 56; width: parent.width - 120; anchors.verticalCenter: parent.verticalCenter; elide: Text.ElideRight; style: page.labelStyle; text: visualRow.modelData.title }
                            FFTapArea {
                                objectName: "visualDelete"
                                width: 30
                                height: 30
                                ringRadius: 15
                                anchors.right: parent.right
                                anchors.rightMargin: 20
                                anchors.verticalCenter: parent.verticalCenter
                                onActivated: screenModel.deleteVisual(visualRow.index)
                                FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 18; color: FFTheme.primaryText }
                            }
                        }
                        FFText {
                            objectName: "visualDefaultLink"
                            anchors.right: parent.right
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 12, "color": FFTheme.amountGreen })
                            text: (visualRow.modelData.isDefault ? "Unmark" : "Mark") + " as default collectible cover visual"
                            FFTapArea { objectName: "visualDefaultTap"; anchors.fill: parent; onActivated: screenModel.toggleDefaultVisual(visualRow.index) }
                        }
                    }
                }
                UploadList { objectName: "visualUploads"; rows: screenModel.uploadProgressList }
            }

            // ---- perks ----
            Column {
                objectName: "perksSection"
                width: parent ? parent.width : 0
                spacing: 16
                TierSectionTitleWidget { objectName: "unlockablesTitle"; title: "ADD UNLOCKABLE CONTENT"; iconName: "ion-ios-lock"; showOptional: true }
                Note { text: (page.constants.nftUnlockableContentDescription !== undefined && page.constants.nftUnlockableContentDescription !== null) ? page.constants.nftUnlockableContentDescription : "" }
                Repeater {
                    model: screenModel.perks
                    delegate: ListRow {
                        id: perkRow
                        required property tierPerkRow modelData
                        required property int index
                        objectName: "perkRow"
                        title: perkRow.modelData.title
                        onOpened: screenModel.openPerk(perkRow.index)
                        onRemoved: screenModel.deletePerk(perkRow.index)
                    }
                }
                WideButton {
                    objectName: "addPerk"
                    label: screenModel.perks.length === 0 ? "Add unlockable perk" : "Add more unlockable perks"
                    onActivated: screenModel.openPerk(-1)
                }
            }
        }
    }
}
