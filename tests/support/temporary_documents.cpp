#include "support/temporary_documents.h"

#include <QStandardPaths>

namespace testsupport {

QString useTemporaryDocumentsFolder()
{
    QStandardPaths::setTestModeEnabled(true);
    // The test registry gave this process a home folder of its own, removed
    // when the test ends; the documents folder is in it.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace testsupport
