#pragma once
// QStandardPaths' test mode leaves the documents folder alone. Tests that
// write there (the object database) call this first: it turns test mode on
// and returns the documents folder, which lies in the temporary home folder
// every test process runs with (see test_registry.h).

#include <QString>

namespace testsupport {

QString useTemporaryDocumentsFolder();

} // namespace testsupport
