import QtQuick
import Ondrix.Kit

// The note of a tier whose PLIM price follows a US dollar price.
Column {
    property string usdPrice
    width: parent ? parent.width : 300
    spacing: 4
    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: "This NFT is USD-pegged. PLIM price will automatically adjust regularly."
        color: FFTheme.tertiary
        font.family: FFTheme.fontFamily
        font.pixelSize: 12
    }
    Text {
        text: "USD price: $" + parent.usdPrice
        color: "white"
        font.family: FFTheme.fontFamily
        font.pixelSize: 12
    }
}
