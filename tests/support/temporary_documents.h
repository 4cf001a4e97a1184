#pragma once
// QStandardPaths' test mode leaves the documents folder alone. Tests that
// write there (the object database) call this first: it points the home
// folder, and so the documents folder, at a temporary folder for the rest of
// the process and returns the documents folder. Unix only; elsewhere it
// returns the documents folder unchanged.

#include <QString>

namespace testsupport {

QString useTemporaryDocumentsFolder();

} // namespace testsupport
