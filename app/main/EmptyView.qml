import QtQuick

// What a web-view window's title bar shows while no title bar is drawn for it.
Item {
}
