import QtQuick
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Settings

// The verification levels as a page of their own (narrow windows, the
// verification card and the identity-required sheet).
CustomPageScaffold {
    id: page
    objectName: "kycLevelSelectionScreen"

    pageKey: content.model.routeName
    pageName: content.model.routeName
    appBar: appBarItem
    onTap: unfocusNode.forceActiveFocus()

    Item { id: unfocusNode; width: 0; height: 0 }

    SubtitleAppBarWidget {
        id: appBarItem
        title: "Verification"
        icon: Component { FFIcon { name: "ri-shield-check-line"; size: 22; color: FFTheme.primaryText } }
    }

    KYCLevelSelectionScreenContentWidget {
        id: content
        anchors.fill: parent
        anchors.leftMargin: GlobalConstants.pageLeftRightPadding
        anchors.rightMargin: GlobalConstants.pageLeftRightPadding
    }
}
