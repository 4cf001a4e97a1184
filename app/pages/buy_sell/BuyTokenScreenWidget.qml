import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.BuySell

// Buys tokens with fiat money from one provider: currency, payment method
// and token, the amount with its equivalent and limits, the billing address
// and the disclaimer; the provider's checkout opens in the web view.
CustomPageScaffold {
    id: page

    property string selectedPlatform: ""
    property var buyPlatformsJSON: null
    property var defaultPLIMToBuy: null

    readonly property BuyTokenScreenModel model: screenModel
    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property billingAddress billing: screenModel.billing

    pageKey: screenModel.routeName
    pageName: screenModel.routeName
    showBottomNavigationBar: true
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    BuyTokenScreenModel {
        id: screenModel
        view: page
        selectedPlatform: page.selectedPlatform
        buyPlatformsJSON: page.buyPlatformsJSON
        defaultPLIMToBuy: page.defaultPLIMToBuy
    }

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        objectName: "buyAppBar"
        title: "Buy Tokens"
        subTitle: page.selectedPlatform.toUpperCase()
        iconName: "material-call-received"
    }

    component Label: Text {
        color: FFTheme.primaryText
        font.family: FFTheme.fontFamily; font.pixelSize: 14
    }

    Flickable {
        id: flick
        objectName: "buyScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: page.sidePadding
            y: 10
            width: flick.width - 2 * page.sidePadding
            spacing: 15

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Fill in the form to buy tokens with " + screenModel.platformTitle
                color: FFTheme.tertiary
                font.family: FFTheme.fontFamily; font.pixelSize: 14
            }
            Label { text: "Select your currency" }
            FFDropDown {
                objectName: "buyCurrencyPicker"
                width: parent.width
                height: 50
                isSearchable: true
                options: screenModel.currencies
                hintText: "Select your currency"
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
                    FFSpinner {
                        objectName: "buyPaymentMethodsLoading"
                        visible: screenModel.loadingPaymentMethods
                        width: 10; height: 10; strokeWidth: 2
                    }
                }
                FFDropDown {
                    objectName: "buyPaymentMethodPicker"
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
            Column {
                visible: screenModel.showTokenPicker
                width: parent.width
                spacing: 10
                Label { text: "Select token to buy" }
                FFDropDown {
                    objectName: "buyTokenPicker"
                    width: parent.width
                    height: 50
                    options: screenModel.supportedCoins
                    hintText: "Select token to buy"
                    controller: FormFieldController { value: screenModel.token !== "" ? screenModel.token : null }
                    onChanged: value => screenModel.selectToken(value)
                }
            }
            Column {
                objectName: "buyAmountSection"
                visible: screenModel.showAmount
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: Math.max(prompt.implicitHeight, limits.implicitHeight)
                    Label { id: prompt; anchors.verticalCenter: parent.verticalCenter; text: screenModel.amountPrompt }
                    Column {
                        id: limits
                        objectName: "buyLimits"
                        anchors.right: parent.right
                        visible: screenModel.limitText !== ""
                        Text { anchors.right: parent.right; text: "Limit"; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 10 }
                        Text { anchors.right: parent.right; text: screenModel.limitText; color: FFTheme.tertiary; font.family: FFTheme.fontFamily; font.pixelSize: 11 }
                    }
                }
                WalletTextField {
                    id: amountField
                    objectName: "buyAmountField"
                    width: parent.width
                    hint: screenModel.amountPrompt
                    text: screenModel.amountText
                    validator: RegularExpressionValidator { regularExpression: /\d*\.?\d*/ }
                    onEdited: text => screenModel.amountEdited(text)
                    Text {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        visible: screenModel.token !== ""
                        text: screenModel.amountUnit
                        color: FFTheme.tertiary
                        font.family: FFTheme.fontFamily; font.pixelSize: 12
                    }
                    FFTapArea {
                        objectName: "buyToggleAmountType"
                        visible: screenModel.token !== ""
                        width: 28; height: 28
                        ringRadius: 14
                        onActivated: screenModel.toggleAmountType()
                        Rectangle { anchors.fill: parent; radius: 14; color: FFTheme.background19 }
                        FFIcon { anchors.centerIn: parent; name: "ri-exchange-line"; size: 16 }
                    }
                }
                Row {
                    anchors.right: parent.right
                    visible: screenModel.equivalentText !== ""
                    spacing: 6
                    Text {
                        objectName: "buyEquivalent"
                        text: screenModel.equivalentLine
                        color: FFTheme.tertiary
                        font.family: FFTheme.fontFamily; font.pixelSize: 12
                    }
                    FFSpinner { visible: screenModel.loadingQuote; width: 10; height: 10; strokeWidth: 2 }
                }
            }
            Label { text: "BILLING DETAILS"; font.weight: Font.Light }
            Label { text: "Country of residence" }
            FFDropDown {
                objectName: "buyCountryPicker"
                width: parent.width
                height: 50
                isSearchable: true
                options: screenModel.countries
                hintText: "Country of residence"
                searchHintText: "Search country..."
                controller: FormFieldController { value: screenModel.country !== "" ? screenModel.country : null }
                onChanged: value => screenModel.selectCountry(value)
            }
            Label { text: "City" }
            WalletTextField { id: cityField; objectName: "buyCityField"; width: parent.width; hint: "City"; text: page.billing.city }
            Label { text: "Address line 1" }
            WalletTextField { id: line1Field; objectName: "buyLine1Field"; width: parent.width; hint: "Address Line 1"; text: page.billing.line1 }
            Label { text: "Address line 2 (optional)" }
            WalletTextField { id: line2Field; objectName: "buyLine2Field"; width: parent.width; hint: "Address Line 2 (optional)"; text: page.billing.line2 }
            Label { text: "State/District" }
            WalletTextField { id: districtField; objectName: "buyDistrictField"; width: parent.width; hint: "State/District"; text: page.billing.district }
            Label { text: "Postal code" }
            WalletTextField { id: postalField; objectName: "buyPostalCodeField"; width: parent.width; hint: "Postal code"; text: page.billing.postalCode }
            Row {
                width: parent.width
                spacing: 10
                // The disclaimer's round box; Space or Enter ticks it from the keyboard.
                Rectangle {
                    id: agreed
                    objectName: "buyDisclaimerCheck"
                    property bool checked: false
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22; height: 22; radius: 11
                    color: checked ? FFTheme.primary : FFTheme.transparent
                    border.width: checked ? 0 : 2
                    border.color: FFTheme.secondary
                    FFIcon {
                        anchors.centerIn: parent
                        visible: agreed.checked
                        name: "material-check"
                        size: 16
                        color: FFTheme.primaryText
                    }
                    FFTapArea {
                        objectName: "buyDisclaimerCheckTap"
                        anchors.fill: parent
                        ringRadius: 11
                        onActivated: agreed.checked = !agreed.checked
                    }
                }
                Text {
                    width: parent.width - agreed.width - 10
                    wrapMode: Text.Wrap
                    text: screenModel.disclaimer
                    color: FFTheme.tertiary
                    font.family: FFTheme.fontFamily; font.pixelSize: 12
                }
            }
            FFButtonWidget {
                objectName: "buyButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: GlobalConstants.isLargeScreen ? page.width * 0.6 : parent.width
                text: screenModel.buttonText
                options: FFButtonOptions { height: 50; color: FFTheme.primaryButtonBackground }
                action: () => new Promise(done => screenModel.submit({
                    "city": cityField.text, "line1": line1Field.text, "line2": line2Field.text,
                    "district": districtField.text, "postalCode": postalField.text
                }, agreed.checked).then(done))
            }
            Item { width: 1; height: 20 }
        }
    }
}
