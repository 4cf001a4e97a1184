import QtQuick

// Picks the instruments a page (or profile) plays.
NamePickerSheet {
    title: "Set Your Instruments"
    hint: "Search instrument"
    kind: "instruments"
}
