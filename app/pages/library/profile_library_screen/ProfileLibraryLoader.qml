import QtQuick

// The loader of another profile's library; the library it makes reads the
// profile from it, its parent from the start.
Loader {
    property var profileJSON: null
}
