pragma ComponentBehavior: Bound
import QtQuick
import Ondrix.Kit
import Ondrix.Components
import Ondrix.Pages.Onboarding

// The account type of a new account.
OnboardingFormFrame {
    id: page

    // The route's handle of the answers so far.
    property string registrationDraft

    routeName: RouteNames.accountTypeSelection
    title: "I am..."
    subtitle: "Select your account type"
    model: typeModel
    rowFadeMs: 0
    tapFocusTarget: pageFocusNode

    AccountTypeSelectionScreenModel {
        id: typeModel
        view: page
        registrationDraft: page.registrationDraft
    }

    Item {
        id: pageFocusNode
        width: 0
        height: 0
    }

    readonly property bool loading: typeModel.accountTypeTitles.length === 0
    readonly property int selectedIndex: typeModel.selectedIndex
    function selectAccountType(index: int) { typeModel.selectAccountType(index) }

    FFSpinner {
        objectName: "loadingSpinner"
        visible: page.loading && !page.large
        anchors.horizontalCenter: parent.horizontalCenter
        width: 23
        height: 23
    }
    Repeater {
        model: page.loading && !page.large ? [] : typeModel.accountTypeTitles
        delegate: OnboardingSelectionTile {
            id: tile
            required property string modelData
            required property int index
            width: parent ? parent.width : 0
            title: tile.modelData
            selected: tile.index === page.selectedIndex
            onTapped: page.selectAccountType(tile.index)
        }
    }
    OnboardingPrimaryButton {
        objectName: "primaryButton"
        visible: !page.loading || page.large
        text: "Proceed"
        action: function() { return page.submitFromButton(false) }
    }
}
