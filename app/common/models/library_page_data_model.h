#pragma once
// Which profile's library and which section a library screen shows. Two
// models are the same exactly when their text forms are equal.
//
// Built with designated initialisers, e.g.
//   LibraryPageDataModel{.libraryProfileKeyword = keyword, .libraryIsOwn = true}

#include <QMetaType>
#include <QString>

#include <optional>

struct LibraryPageDataModel {
    QString libraryProfileKeyword{};
    bool libraryIsOwn = false;
    // One of the profile library tabs; none opens the default section.
    std::optional<QString> selectedLibrarySection{};

    QString toString() const;

    bool operator==(const LibraryPageDataModel &other) const { return toString() == other.toString(); }
};

Q_DECLARE_METATYPE(LibraryPageDataModel)
