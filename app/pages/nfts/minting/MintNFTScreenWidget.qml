pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Nfts

// The mint page: the drop details of the draft being prepared, its tiers,
// the minting fee of each with their total against the PLIM balance, and
// the mint button. The saved drafts open from the app bar.
CustomPageScaffold {
    id: page

    readonly property string routeName: screenModel.routeName
    readonly property MintNFTScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property var constants: MintingConstants.values
    readonly property bool wide: WindowMetrics.windowSize.width >= 1080
    readonly property alias dropDetailsRow: detailsRow
    readonly property alias mintButton: mint
    readonly property alias addTierRow: addTier

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: true
    appBar: bar
    onTap: unfocusNode.forceActiveFocus()

    MintNFTScreenModel { id: screenModel; view: page; unfocusNode: unfocusNode }

    Item { id: unfocusNode; width: 0; height: 0 }

    ActionButtonAppBarWidget {
        id: bar
        objectName: "mintAppBar"
        title: "Mint Collectible Drop"
        showActionButton: screenModel.hasSavedDrafts
        actionText: "SAVED DROPS"
        actionIconName: "material-library-music"
        actionIconColor: FFTheme.primary
        onActionTapped: screenModel.showSavedDrops()
    }

    readonly property var headingStyle: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText })
    readonly property var noteStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })

    component RowBox: Rectangle {
        radius: 45
        color: FFTheme.inputFieldBackground
        width: parent ? parent.width : 0
        height: 60
    }

    Item {
    id: pageContent
    anchors.fill: parent
    Flickable {
        id: scroller
        objectName: "mintScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: page.sidePadding
            y: 20
            width: scroller.width - 2 * page.sidePadding
            spacing: 33

            FFSpinner {
                objectName: "mintLoading"
                visible: screenModel.loading && Object.keys(page.constants).length === 0
                anchors.horizontalCenter: parent.horizontalCenter
                width: 30
                height: 30
            }

            // The sections come once the collectible constants are in.
            Column {
                objectName: "mintSections"
                visible: Object.keys(page.constants).length > 0
                width: parent ? parent.width : 0
                spacing: 33

                Column {
                    objectName: "dropDetailsSection"
                    width: parent ? parent.width : 0
                    spacing: 12
                    FFText { style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText }); text: "DROP DETAILS" }
                    FFText {
                        width: parent ? parent.width : 0
                        wrapMode: Text.Wrap
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
                        text: (page.constants.mintDropDescription !== undefined && page.constants.mintDropDescription !== null) ? page.constants.mintDropDescription : ""
                        visible: text.length > 0
                    }
                    RowBox {
                        FFText {
                            objectName: "dropDetailsLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            x: 30
                            width: parent.width - 90
                            elide: Text.ElideRight
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, {
                                "fontSize": 15, "color": screenModel.hasDraft ? FFTheme.primaryText : FFTheme.tertiary })
                            text: screenModel.hasDraft ? screenModel.dropName : "Enter drop details"
                        }
                        FFIcon { name: "ri-arrow-right-s-line"; size: 22; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; anchors.rightMargin: 24 }
                        FFTapArea {
                            id: detailsRow
                            objectName: "dropDetailsRow"
                            anchors.fill: parent
                            ringRadius: 30
                            onActivated: screenModel.openDropDetails()
                        }
                    }
                }

                Column {
                    objectName: "tiersSection"
                    visible: screenModel.hasDraft
                    width: parent ? parent.width : 0
                    spacing: 10
                    FFText { id: tiersTitle; objectName: "tiersTitle"; style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText }); text: "TIERS" }
                    Repeater {
                        model: screenModel.tiers
                        delegate: RowBox {
                            id: tierRow
                            required property mintTierRow modelData
                            objectName: "tierRow"
                            FFText {
                                anchors.verticalCenter: parent.verticalCenter
                                x: 30
                                width: parent.width - 130
                                elide: Text.ElideRight
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.primaryText })
                                text: tierRow.modelData.title
                            }
                            FFTapArea {
                                objectName: "openTierArea"
                                anchors.fill: parent
                                ringRadius: 30
                                onActivated: screenModel.openTier(tierRow.modelData.index)
                            }
                            FFIcon { name: "ri-arrow-right-s-line"; size: 22; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter; anchors.right: deleteTier.left; anchors.rightMargin: 10 }
                            FFTapArea {
                                id: deleteTier
                                objectName: "deleteTierButton"
                                width: 30
                                height: 30
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.right: parent.right
                                anchors.rightMargin: 24
                                ringRadius: 15
                                onActivated: { HapticFeedback.lightImpact(); screenModel.confirmDeleteTier(tierRow.modelData.index) }
                                FFIcon { anchors.centerIn: parent; name: "ri-delete-bin-6-line"; size: 20; color: FFTheme.primary }
                            }
                        }
                    }
                    RowBox {
                        FFIcon { name: "material-add"; size: 20; color: FFTheme.primaryText; anchors.verticalCenter: parent.verticalCenter; x: 30 }
                        FFText {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 60
                            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 15, "color": FFTheme.primaryText })
                            text: screenModel.tiers.length === 0 ? "Add a tier" : "Add another Tier"
                        }
                        FFTapArea {
                            id: addTier
                            objectName: "addTierRow"
                            anchors.fill: parent
                            ringRadius: 30
                            onActivated: screenModel.addTier()
                        }
                    }
                }

                Column {
                    objectName: "feesSection"
                    width: parent ? parent.width : 0
                    spacing: 10
                    FFText { style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText }); text: "MINTING FEES" }
                    FFText {
                        width: parent ? parent.width : 0
                        wrapMode: Text.Wrap
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
                        text: (page.constants.mintingFeesDescription !== undefined && page.constants.mintingFeesDescription !== null) ? page.constants.mintingFeesDescription : ""
                        visible: text.length > 0
                    }
                    Repeater {
                        model: screenModel.feesKnown ? screenModel.tiers : []
                        delegate: Rectangle {
                            id: feeRow
                            required property mintTierRow modelData
                            objectName: "feeRow"
                            width: parent ? parent.width : 0
                            height: 76
                            radius: 25
                            color: "transparent"
                            border.width: 1
                            border.color: FFTheme.secondaryText
                            Column {
                                x: 24
                                width: parent.width * 0.6
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                FFText { width: parent ? parent.width : 0; elide: Text.ElideRight; text: feeRow.modelData.title }
                                FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: feeRow.modelData.saleTypeLabel }
                                Row {
                                    spacing: 6
                                    FFText { style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "Supply" }
                                    FFText { objectName: "feeRowSupply"; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.primaryText }); text: feeRow.modelData.supply }
                                }
                            }
                            Column {
                                anchors.right: parent.right
                                anchors.rightMargin: 24
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                PlimFigure {
                                    anchors.right: parent.right
                                    objectName: "feeRowPlim"
                                    fontSize: 14
                                    color: FFTheme.amountGreen
                                    text: feeRow.modelData.feePlim
                                }
                                FFText { anchors.right: parent.right; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "$ " + feeRow.modelData.feeUsd }
                            }
                        }
                    }
                    Item {
                        objectName: "feeTotals"
                        visible: screenModel.feesKnown
                        width: parent ? parent.width : 0
                        height: totals.implicitHeight
                        FFText { style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": FFTheme.primaryText }); text: "TOTAL FEES" }
                        Column {
                            id: totals
                            anchors.right: parent.right
                            spacing: 4
                            PlimFigure {
                                objectName: "totalFeePlim"
                                anchors.right: parent.right
                                fontSize: 15
                                color: FFTheme.amountGreen
                                text: screenModel.totalFeePlim
                            }
                            FFText { objectName: "totalFeeUsd"; anchors.right: parent.right; style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary }); text: "$ " + screenModel.totalFeeUsd }
                            PlimFigure {
                                objectName: "balanceLine"
                                visible: screenModel.balanceKnown
                                anchors.right: parent.right
                                fontSize: 13
                                color: screenModel.balanceSufficient ? FFTheme.tertiary : FFTheme.amountRed
                                text: screenModel.balanceLine
                            }
                        }
                    }
                    FFSpinner { visible: !screenModel.feesKnown && screenModel.rateLoading; width: 30; height: 30 }
                    FFText {
                        visible: !screenModel.feesKnown && !screenModel.rateLoading
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14, "color": FFTheme.amountRed })
                        text: "Could not fetch minting fees"
                    }
                }

                Column {
                    width: parent ? parent.width : 0
                    spacing: 20
                    FFText {
                        width: parent ? parent.width : 0
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 13, "color": FFTheme.tertiary })
                        text: (page.constants.mintDisclaimer !== undefined && page.constants.mintDisclaimer !== null) ? page.constants.mintDisclaimer : ""
                        visible: text.length > 0
                    }
                    Rectangle {
                        objectName: "mintButtonBox"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: page.wide ? 0.6 * WindowMetrics.windowSize.width : parent.width
                        height: 56
                        radius: 45
                        color: FFTheme.darkerPrimary
                        Row {
                            visible: !screenModel.submitting
                            anchors.centerIn: parent
                            spacing: 8
                            FFIcon { name: "material-stars"; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                            FFText {
                                anchors.verticalCenter: parent.verticalCenter
                                style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 16, "color": "white" })
                                text: "Mint Collectible"
                            }
                        }
                        FFSpinner { visible: screenModel.submitting; anchors.centerIn: parent; width: 20; height: 20 }
                        FFTapArea {
                            id: mint
                            objectName: "mintButton"
                            anchors.fill: parent
                            ringRadius: 28
                            enabled: !screenModel.submitting
                            onActivated: { HapticFeedback.lightImpact(); screenModel.submit() }
                        }
                    }
                }
            }
        }
    }
}

    CollectiblePageTourOverlay {
        objectName: "mintTour"
        anchors.fill: parent
        tour: screenModel.tour
        blurSource: pageContent
        resolveTarget: anchor => page.tourTarget(anchor)
    }

    // The item carrying a tour anchor; none while the tour does not run.
    function tourTarget(anchor: string): Item {
        if (!screenModel.tour.active)
            return null
        if (anchor === "savedDropsButton")
            return bar.actionButtonKey
        if (anchor === "dropDetailsButton")
            return detailsRow
        if (anchor === "tiersTitle")
            return tiersTitle
        return null
    }
}
