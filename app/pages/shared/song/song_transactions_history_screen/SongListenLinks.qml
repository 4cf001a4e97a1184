import QtQuick
import Ondrix.Pages.Shared

// A listen's transfer links. Each link opens its transfer through the
// screen's model carried here, the link's view.
ListView {
    property SongTransactionsHistoryScreenModel screen: null
}
