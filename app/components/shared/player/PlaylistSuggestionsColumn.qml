import QtQuick

// The suggested names of the save-to-playlist sheet: each row, put into the
// column by a repeater, tells the column which name was picked.
Column {
    signal picked(string name)
}
