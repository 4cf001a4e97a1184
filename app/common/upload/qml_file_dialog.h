#pragma once
// The program's open-file dialog: the QML view "UploadFileDialog" made in the
// asking view's engine, shown through DialogWindow (the system's dialog, or
// Qt's own in a window of its own over the asking view's window), and thrown
// away once it reports.

#include "common/upload/upload_data.h"

namespace UploadViews {
// Registers the dialog's view and puts the QML dialog in place.
void install();
} // namespace UploadViews

class QmlFileDialogPort : public FileDialogPort {
public:
    QCoro::Task<QStringList> choose(QObject *requester, FileDialogRequest request) override;
    static QString view();
};
