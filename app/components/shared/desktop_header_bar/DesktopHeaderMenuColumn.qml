import QtQuick

// The rows of the header's account menu; a row, repeated into it, reports
// its choice through it, as it cannot name the menu.
Column {
    signal chosen(string text)
}
