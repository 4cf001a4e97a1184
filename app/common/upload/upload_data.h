#pragma once
// Picking local files for upload, and the names they are stored under.
// A picked file is described, not read: its bytes go up later straight from
// the disk, a part at a time, so a large file is never held in memory.
//
//   const QList<SelectedFile> files = co_await UploadData::selectFiles(this, true, {"flac", "wav"});
//
// The dialog is an interface: the program shows the system's open-file
// dialog through QML, tests put their own in its place.

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct SelectedFile {
    // The name every later request uses: time in microseconds, "_" and the
    // position for one of several files picked together, "." and the extension.
    QString storageName;
    QString localPath;
    // The size when it was picked; the upload refuses a file that changed since.
    qint64 size = 0;
    // The type the content shows (not what the name claims).
    QString mimeType;
    // Width and height of a picked image, when they could be read.
    std::optional<QSize> imageSize;
    // Picked as a video: stored as "mp4" whatever its own extension, which
    // the platform's video processing takes as it comes.
    bool pickedAsVideo = false;
};

enum class MediaSource { photoGallery, videoGallery, camera };
// "MediaSource.photoGallery" and so on.
QString mediaSourceText(MediaSource source);

struct FileDialogRequest {
    QString title;
    // Without dots; empty allows any file.
    QStringList extensions;
    bool multiple = false;
};

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // The local paths chosen, in the dialog's order; empty when the dialog
    // was cancelled. `requester` is a QML-owned object of the asking view.
    virtual QCoro::Task<QStringList> choose(QObject *requester, FileDialogRequest request) = 0;
};

namespace UploadData {

// The dialog in use, replaced by tests; returns the one it replaces.
std::shared_ptr<FileDialogPort> setFileDialog(std::shared_ptr<FileDialogPort> dialog);
std::shared_ptr<FileDialogPort> fileDialog();

// Extensions the pickers offer.
const QStringList &imageExtensions();
const QStringList &videoExtensions();

// Microseconds since the epoch, strictly growing within the process, so two
// picks never share a storage name.
qint64 nextStorageTime();
QString storageName(qint64 timeMicros, const QString &extension, std::optional<int> position);
// The part of a file name after its last "." (the whole name without one).
QString extensionOf(const QString &fileName);
// The type by the content first, then by the name.
QString contentMimeType(const QString &path);
// The type the usual extension table gives a name; empty for an unknown extension.
QString mimeTypeOfName(const QString &name);

// Describes the file at `path` for upload; nothing when it cannot be read.
std::optional<SelectedFile> describe(const QString &path, std::optional<int> position);

// What a pick gave: how many files were chosen and the ones that can be
// uploaded; fewer files than chosen means the pick failed.
struct FilePick {
    qsizetype chosen = 0;
    QList<SelectedFile> files;
    // Why a chosen file could not be read, when one could not.
    QString readError;
    bool failed() const { return files.size() < chosen; }
};
QCoro::Task<FilePick> pickFiles(QObject *requester, bool allowMultiple, QStringList allowedExtensions = {});
QCoro::Task<QList<SelectedFile>> selectFiles(QObject *requester, bool allowMultiple,
                                             QStringList allowedExtensions = {});
QCoro::Task<std::optional<SelectedFile>> selectFile(QObject *requester, QStringList allowedExtensions = {});
// Images (several when `multiImage`) or one video, picked through the same
// dialog; a video's storage name always ends in ".mp4". `pickMedia` also
// says how many were chosen, so a file that could not be read shows.
QCoro::Task<FilePick> pickMedia(QObject *requester, MediaSource source, bool isVideo = false,
                                bool multiImage = false);
QCoro::Task<QList<SelectedFile>> selectMedia(QObject *requester, MediaSource source, bool isVideo = false,
                                             bool multiImage = false);

// The "Choose Source" sheet on `backgroundColor` first (a side sheet on large
// windows, a bottom sheet otherwise), then selectMedia from the chosen source;
// nothing when the sheet is dismissed.
QCoro::Task<QList<SelectedFile>> selectMediaWithSourceBottomSheet(QObject *requester, QColor backgroundColor);
QCoro::Task<FilePick> pickMediaWithSourceBottomSheet(QObject *requester, QColor backgroundColor);

// One of PNG, JPEG, GIF or MP4 by the file's content (a file picked as a
// video passes as the MP4 it is stored as); otherwise shows
// "Invalid file format: <type>" at the bottom of the window and says false.
bool validateFileFormat(const SelectedFile &file);
bool isAcceptedMediaType(const QString &mimeType);

} // namespace UploadData
