import QtQuick

// The root of what the home page's content loader makes; it tells the
// loader which map section it holds.
Item {
    property Item mapSection: null
}
