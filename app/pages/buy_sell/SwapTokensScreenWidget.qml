pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.BuySell

// Swaps one wallet token for another on the exchange: amounts on either
// side, percentage chips, slippage, the summary and the route.
CustomPageScaffold {
    id: page

    property string selectedPlatform: ""
    property var swapPlatformsJSON: null

    readonly property SwapTokensScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property swapTokenOption fromChoice: screenModel.fromChoice
    readonly property swapTokenOption toChoice: screenModel.toChoice
    readonly property int hopCount: screenModel.routeHops.length

    pageKey: screenModel.routeName
    pageName: screenModel.routeName
    showBottomNavigationBar: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    SwapTokensScreenModel { id: screenModel; view: page; selectedPlatform: page.selectedPlatform }

    Item { id: unfocusNode; width: 0; height: 0; focus: false }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "swapAppBar"
        title: "Swap Tokens"
        subTitle: page.selectedPlatform.toUpperCase()
        iconName: "material-swap-horiz"
    }

    component Card: Rectangle {
        default property alias content: cardColumn.data
        width: parent ? parent.width : 0
        height: cardColumn.implicitHeight + 30
        radius: 20
        color: FFTheme.background19
        Column {
            id: cardColumn
            x: 15; y: 15
            width: parent.width - 30
            spacing: 10
        }
    }
    component Label: Text {
        color: FFTheme.primaryText
        font.family: FFTheme.fontFamily; font.pixelSize: 14
    }

    Item {
        anchors.fill: parent
        FFSpinner {
            objectName: "swapLoading"
            visible: screenModel.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            width: 30; height: 30
        }
        Flickable {
            id: flick
            objectName: "swapScroll"
            anchors.fill: parent
            visible: !screenModel.isLoading
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                x: page.sidePadding
                y: 20
                width: flick.width - 2 * page.sidePadding
                spacing: 10

                Card {
                    objectName: "swapFromCard"
                    Label { text: "From" }
                    SwapTokenPicker {
                        id: fromPicker
                        objectName: "swapFromPicker"
                        width: parent.width
                        options: screenModel.fromOptionIds
                        optionLabels: screenModel.fromOptionLabels
                        searchTexts: screenModel.fromOptionSearchTexts
                        rowData: screenModel.fromOptions
                        hintText: "Select token to swap"
                        controller: FormFieldController { value: page.fromChoice.isChosen ? page.fromChoice.id : null }
                        onChanged: value => screenModel.selectFrom(value)
                    }
                    Item {
                        width: parent.width
                        height: chips.height
                        Label { anchors.verticalCenter: parent.verticalCenter; text: "Amount" }
                        Row {
                            id: chips
                            anchors.right: parent.right
                            visible: page.fromChoice.isChosen
                            spacing: 6
                            Repeater {
                                model: [{ "label": "10%", "percent": 10 }, { "label": "25%", "percent": 25 },
                                        { "label": "50%", "percent": 50 }, { "label": "MAX", "percent": 100 }]
                                delegate: SwapAmountQuickSelectionItemWidget {
                                    id: chip
                                    required property var modelData
                                    objectName: "swapChip_" + chip.modelData.label
                                    label: chip.modelData.label
                                    onSelected: screenModel.choosePercentage(chip.modelData.percent)
                                }
                            }
                        }
                    }
                    WalletTextField {
                        id: fromField
                        objectName: "swapFromField"
                        width: parent.width
                        hint: screenModel.fromHint
                        text: screenModel.fromText
                        validator: RegularExpressionValidator { regularExpression: /\d*\.?\d*/ }
                        onEdited: text => screenModel.fromEdited(text)
                    }
                    Text {
                        objectName: "swapBalance"
                        visible: screenModel.balanceText !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: screenModel.balanceText
                        color: FFTheme.amountGreen
                        font.family: FFTheme.fontFamily; font.pixelSize: 12
                    }
                    Text {
                        objectName: "swapExceeds"
                        visible: screenModel.exceedsBalance
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: "Amount exceeds available balance"
                        color: FFTheme.amountRed
                        font.family: FFTheme.fontFamily; font.pixelSize: 12
                    }
                }
                Card {
                    objectName: "swapToCard"
                    Label { text: "To" }
                    SwapTokenPicker {
                        id: toPicker
                        objectName: "swapToPicker"
                        width: parent.width
                        options: screenModel.toOptionIds
                        optionLabels: screenModel.toOptionLabels
                        searchTexts: screenModel.toOptionSearchTexts
                        rowData: screenModel.toOptions
                        hintText: "Select token to swap to"
                        controller: FormFieldController { value: page.toChoice.isChosen ? page.toChoice.id : null }
                        onChanged: value => screenModel.selectTo(value)
                    }
                    Label { text: "Amount" }
                    WalletTextField {
                        id: toField
                        objectName: "swapToField"
                        width: parent.width
                        hint: screenModel.toHint
                        text: screenModel.toText
                        validator: RegularExpressionValidator { regularExpression: /\d*\.?\d*/ }
                        onEdited: text => screenModel.toEdited(text)
                    }
                }
                Card {
                    objectName: "swapSlippageCard"
                    Label { text: "Slippage" }
                    Item {
                        width: parent.width
                        height: 40
                        Slider {
                            id: slider
                            objectName: "swapSlippage"
                            anchors.left: parent.left
                            anchors.right: slippageValue.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            from: 0.5; to: 50; stepSize: 0.1
                            value: screenModel.slippage
                            onMoved: screenModel.setSlippage(value)
                        }
                        Text {
                            id: slippageValue
                            objectName: "swapSlippageValue"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: screenModel.slippageText
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily; font.pixelSize: 14
                        }
                    }
                }
                Card {
                    objectName: "swapSummary"
                    visible: screenModel.summaryVisible
                    Label { text: "Summary" }
                    Column {
                        width: parent.width
                        spacing: 20
                        SwapFeeItemWidget { objectName: "swapPrice"; width: parent.width; title: "Price"; value: screenModel.priceText }
                        SwapFeeItemWidget { objectName: "swapMinReceive"; width: parent.width; title: "Min. Receive"; value: screenModel.minReceiveText }
                        SwapFeeItemWidget {
                            objectName: "swapFee"
                            visible: screenModel.feeTitle !== ""
                            width: parent.width
                            title: screenModel.feeTitle
                            value: screenModel.feeText
                        }
                    }
                }
                Card {
                    objectName: "swapRoute"
                    visible: screenModel.routeHops.length > 0
                    Label { text: "Swap Route" }
                    Flickable {
                        width: parent.width
                        height: 50
                        contentWidth: hops.implicitWidth
                        clip: true
                        flickableDirection: Flickable.HorizontalFlick
                        Row {
                            id: hops
                            spacing: 20
                            Repeater {
                                model: screenModel.routeHops
                                delegate: Row {
                                    id: hop
                                    required property swapTokenOption modelData
                                    required property int index
                                    spacing: 20
                                    SwapPathTokenItemWidget { tokenSymbol: hop.modelData.symbol; tokenImageUrl: hop.modelData.icon }
                                    FFIcon {
                                        visible: hop.index < page.hopCount - 1
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "ri-arrow-right-s-line"
                                        size: 20
                                    }
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "swapUnknownResult"
                    visible: screenModel.resultUnknown
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: screenModel.unknownResultText
                    color: FFTheme.amountRed
                    font.family: FFTheme.fontFamily; font.pixelSize: 12
                }
                FFButtonWidget {
                    id: swapButton
                    objectName: "swapButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: GlobalConstants.isLargeScreen ? page.width * 0.6 : parent.width
                    text: "Swap"
                    options: FFButtonOptions { height: 50; color: FFTheme.primaryButtonBackground }
                    action: () => new Promise(done => screenModel.submit().then(done))
                }
            }
        }
    }
}
