import QtQuick
import Ondrix.Pages.Nfts

// The list of an event collectible's tickets; each card reads the token and
// the attendee through the list.
ListView {
    property ViewNFTTicketsScreenModel screenModel: null
    property string tokenId
}
