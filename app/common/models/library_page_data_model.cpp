/*
 * Builds the text form that the model's equality compares, so a field left out here would not
 * affect equality.
 */
#include "common/models/library_page_data_model.h"

QString LibraryPageDataModel::toString() const
{
    return QStringLiteral("libraryProfileKeyword: ") + libraryProfileKeyword
        + QStringLiteral(",libraryIsOwn: ") + (libraryIsOwn ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("selectedLibrarySection: ")
        + (selectedLibrarySection ? *selectedLibrarySection : QStringLiteral("null"));
}
