import QtQuick
import Ondrix.Pages.Shared

// The column of an entity's reviews. Each review reads the screen's model and
// the entity's type through it, its parent: a delegate cannot name the page's
// objects.
Column {
    property ReviewsScreenModel screen: null
    property string entityType
}
