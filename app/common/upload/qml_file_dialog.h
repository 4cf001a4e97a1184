#pragma once
// The program's open-file dialog: the QML view "UploadFileDialog" made in the
// asking view's engine, opened, and thrown away once it reports.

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
