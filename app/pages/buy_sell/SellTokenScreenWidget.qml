import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.BuySell

// Sells a wallet token for fiat money through one provider; the provider's
// sale page opens in the web view.
CustomPageScaffold {
    id: page

    property string selectedPlatform: ""
    property var sellPlatformsJSON: null

    readonly property SellTokenScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding

    pageKey: screenModel.routeName
    pageName: screenModel.routeName
    showBottomNavigationBar: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    SellTokenScreenModel {
        id: screenModel
        view: page
        selectedPlatform: page.selectedPlatform
        sellPlatformsJSON: page.sellPlatformsJSON
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "sellAppBar"
        title: "Sell Tokens"
        subTitle: page.selectedPlatform.toUpperCase()
        iconName: "material-call-made"
    }

    component Label: Text {
        color: FFTheme.primaryText
        font.family: FFTheme.fontFamily; font.pixelSize: 14
    }

    Item {
        anchors.fill: parent
        FFSpinner {
            objectName: "sellLoading"
            visible: screenModel.loadingWallet
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            width: 30; height: 30
        }
        Flickable {
            id: flick
            objectName: "sellScroll"
            anchors.fill: parent
            visible: !screenModel.loadingWallet
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                x: page.sidePadding
                y: 10
                width: flick.width - 2 * page.sidePadding
                spacing: 10

                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "Sell tokens with " + screenModel.platformTitle
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily; font.pixelSize: 14
                }
                Label { text: "Select fiat currency to receive" }
                FFDropDown {
                    objectName: "sellCurrencyPicker"
                    width: parent.width
                    height: 50
                    isSearchable: true
                    options: screenModel.currencies
                    hintText: "Select fiat currency to receive"
                    searchHintText: "Search currency..."
                    controller: FormFieldController { value: screenModel.currency !== "" ? screenModel.currency : null }
                    onChanged: value => screenModel.selectCurrency(value)
                }
                Column {
                    visible: screenModel.isBanxa && screenModel.currency !== ""
                    width: parent.width
                    spacing: 10
                    FFSpinner { visible: screenModel.paymentMethodName === ""; width: 10; height: 10; strokeWidth: 2 }
                    Row {
                        visible: screenModel.paymentMethodName !== ""
                        spacing: 8
                        Label { text: "Select payment processor" }
                        FFSpinner { visible: screenModel.loadingPaymentMethods; width: 10; height: 10; strokeWidth: 2 }
                    }
                    FFDropDown {
                        objectName: "sellPaymentMethodPicker"
                        visible: screenModel.paymentMethodName !== ""
                        width: parent.width
                        height: 50
                        options: screenModel.paymentMethodNames
                        hintText: "Select payment processor"
                        disabled: screenModel.paymentMethodNames.length < 2
                        controller: FormFieldController { value: screenModel.paymentMethodName !== "" ? screenModel.paymentMethodName : null }
                        onChanged: value => screenModel.selectPaymentMethod(value)
                    }
                }
                Label { text: "Select token to sell" }
                FFDropDown {
                    objectName: "sellTokenPicker"
                    width: parent.width
                    height: 50
                    options: screenModel.tokenSymbols
                    hintText: "Select token to sell"
                    disabled: screenModel.tokenSymbols.length < 2
                    controller: FormFieldController { value: screenModel.token !== "" ? screenModel.token : null }
                    onChanged: value => screenModel.selectToken(value)
                }
                Label { text: screenModel.amountLabel }
                WalletTextField {
                    objectName: "sellAmountField"
                    width: parent.width
                    hint: screenModel.amountLabel
                    text: screenModel.amountText
                    validator: RegularExpressionValidator { regularExpression: /\d*\.?\d*/ }
                    onEdited: text => screenModel.amountEdited(text)
                }
                Item {
                    visible: screenModel.equivalentText !== ""
                    width: parent.width
                    height: Math.max(limitColumn.implicitHeight, equivalentRow.implicitHeight)
                    Column {
                        id: limitColumn
                        objectName: "sellLimits"
                        visible: screenModel.limitText !== ""
                        Text { text: screenModel.token + " Limit"; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 10 }
                        Text { text: screenModel.limitText; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 11 }
                    }
                    Row {
                        id: equivalentRow
                        anchors.right: parent.right
                        spacing: 6
                        Text {
                            objectName: "sellEquivalent"
                            text: screenModel.equivalentLine
                            color: FFTheme.tertiary
                            font.family: FFTheme.fontFamily; font.pixelSize: 12
                        }
                        FFSpinner { visible: screenModel.loadingQuote; width: 10; height: 10; strokeWidth: 2 }
                    }
                }
                FFButtonWidget {
                    objectName: "sellButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: GlobalConstants.isLargeScreen ? page.width * 0.6 : parent.width
                    text: screenModel.buttonText
                    options: FFButtonOptions { height: 50; color: FFTheme.primaryButtonBackground }
                    action: () => new Promise(done => screenModel.submit().then(done))
                }
            }
        }
    }
}
