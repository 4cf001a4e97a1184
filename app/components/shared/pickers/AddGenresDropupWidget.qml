import QtQuick

// Picks the genres a page (or profile) plays.
NamePickerSheet {
    title: "Set Your Genres"
    hint: "Search genre"
    kind: "genres"
}
