/*
 * Turns the user's choice into SelectedFile descriptions: a dialog held in a shared slot returns
 * paths, the paths are checked, and describe() reads each file's facts and builds its storage
 * name. pickFiles and pickMedia do this work and return a FilePick; the select functions await
 * them and pass on the file list alone. The functions that show a dialog or sheet are coroutines,
 * so other code runs while they wait. The dialog slot and the last storage time are plain
 * unsynchronised statics, which callers must use from one thread.
 */
#include "common/upload/upload_data.h"
#include "common/utils/bottom_snack_bar.h"

#include "common/utils/dropup_utils.h"
#include "common/utils/utils_screens.h"

#include <QDateTime>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMimeType>

namespace {
// Returns a reference so setFileDialog can assign through it. The slot starts null, which the
// pickers treat as a pick of nothing.
std::shared_ptr<FileDialogPort> &dialogSlot()
{
    static std::shared_ptr<FileDialogPort> dialog;
    return dialog;
}

// All or nothing: if the second of three paths cannot be described, the result is empty, and
// FilePick::failed() then sees 0 files against 3 chosen. With `positioned`, the list index from 0
// becomes part of each storage name.
QList<SelectedFile> describeAll(const QStringList &paths, bool positioned)
{
    QList<SelectedFile> files;
    for (int i = 0; i < paths.size(); ++i) {
        std::optional<SelectedFile> file = UploadData::describe(paths.at(i), positioned ? std::optional<int>(i)
                                                                                         : std::nullopt);
        // A file that cannot be read ends the pick: a partial pick would
        // upload something other than what was chosen.
        if (!file)
            return {};
        files.append(*file);
    }
    return files;
}

bool hasAllowedExtension(const QString &path, const QStringList &allowed)
{
    if (allowed.isEmpty())
        return true;
    const QString extension = UploadData::extensionOf(QFileInfo(path).fileName());
    for (const QString &candidate : allowed) {
        if (candidate.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
} // namespace

// pickMediaWithSourceBottomSheet compares the sheet's answer with these texts, so they must stay
// equal to what the sheet returns.
QString mediaSourceText(MediaSource source)
{
    switch (source) {
    case MediaSource::photoGallery:
        return QStringLiteral("MediaSource.photoGallery");
    case MediaSource::videoGallery:
        return QStringLiteral("MediaSource.videoGallery");
    case MediaSource::camera:
        return QStringLiteral("MediaSource.camera");
    }
    return {};
}

namespace UploadData {

std::shared_ptr<FileDialogPort> setFileDialog(std::shared_ptr<FileDialogPort> dialog)
{
    std::shared_ptr<FileDialogPort> previous = dialogSlot();
    // The slot is overwritten only after its old value was copied, so a test can hand that value
    // back later to restore it.
    dialogSlot() = std::move(dialog);
    return previous;
}

std::shared_ptr<FileDialogPort> fileDialog() { return dialogSlot(); }

const QStringList &imageExtensions()
{
    static const QStringList list{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("gif")};
    return list;
}

const QStringList &videoExtensions()
{
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov")};
    return list;
}

qint64 nextStorageTime()
{
    static qint64 last = 0;
    // The clock counts milliseconds, so calls within one would give equal values. Two calls at
    // millisecond 1000 yield 1000000 and then 1000001; a clock set back also just counts on from
    // the last value.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
    last = now > last ? now : last + 1;
    return last;
}

QString storageName(qint64 timeMicros, const QString &extension, std::optional<int> position)
{
    QString name = QString::number(timeMicros);
    // Tests whether a position was given, not its value, so position 0 is written too: time 5000,
    // "png" and 0 give "5000_0.png", and without a position "5000.png".
    if (position)
        name += QLatin1Char('_') + QString::number(*position);
    return name + QLatin1Char('.') + extension;
}

QString extensionOf(const QString &fileName)
{
    // "a.tar.gz" gives "gz", "README" gives "README", and a name ending in a dot gives an empty
    // extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

QString contentMimeType(const QString &path)
{
    static const QMimeDatabase db;
    const QMimeType byContent = db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    // Qt answers unrecognised content with its default type, application/octet-stream, not an
    // invalid one, so both are tested before the name is consulted.
    if (byContent.isValid() && !byContent.isDefault())
        return byContent.name();
    return db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
}

QString mimeTypeOfName(const QString &name)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Matches the name alone, so the file need not exist. The default type means an unknown
    // extension and becomes an empty string.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

std::optional<SelectedFile> describe(const QString &path, std::optional<int> position)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return std::nullopt;
    QFile probe(path);
    // Opening the file proves access that the permission flags checked above may not reflect.
    if (!probe.open(QIODevice::ReadOnly))
        return std::nullopt;
    probe.close();
    SelectedFile file;
    // Made absolute so that a later change of the working directory does not break the upload.
    file.localPath = info.absoluteFilePath();
    file.size = info.size();
    file.mimeType = contentMimeType(file.localPath);
    // The file's own extension, as it stands, whatever the content.
    file.storageName = storageName(nextStorageTime(), extensionOf(info.fileName()), position);
    if (file.mimeType.startsWith(QLatin1String("image/"))) {
        // Asks for the dimensions without decoding the picture into an image. An invalid size
        // leaves imageSize unset, and the file is still accepted.
        const QSize size = QImageReader(file.localPath).size();
        if (size.isValid())
            file.imageSize = size;
    }
    return file;
}

// Drops the count, so a cancelled dialog, a refused extension and an unreadable file all give an
// empty list; pickFiles keeps them apart.
QCoro::Task<QList<SelectedFile>> selectFiles(QObject *requester, bool allowMultiple, QStringList allowedExtensions)
{
    const FilePick pick = co_await pickFiles(requester, allowMultiple, std::move(allowedExtensions));
    co_return pick.files;
}

QCoro::Task<FilePick> pickFiles(QObject *requester, bool allowMultiple, QStringList allowedExtensions)
{
    // This copy keeps the dialog alive across the await even if setFileDialog replaces it
    // meanwhile.
    const std::shared_ptr<FileDialogPort> dialog = fileDialog();
    if (!dialog)
        co_return {};
    // Built field by field: a braced temporary inside the awaited call was
    // destroyed twice by GCC 12, releasing the caller's extension list.
    FileDialogRequest request;
    if (allowMultiple)
        request.title = QStringLiteral("Choose files");
    else
        request.title = QStringLiteral("Choose a file");
    // Copied, not moved, because the list is needed again to check the returned paths.
    request.extensions = allowedExtensions;
    request.multiple = allowMultiple;
    const QStringList paths = co_await dialog->choose(requester, request);
    FilePick pick;
    const QStringList chosen = allowMultiple ? paths : paths.mid(0, 1);
    // Counted before the checks, so a refused path leaves chosen above zero with no files and
    // failed() is true, while a cancelled dialog leaves 0 and 0, which is no failure.
    pick.chosen = chosen.size();
    for (const QString &path : chosen) {
        // The dialog filters by name; a path typed past the filter is refused here.
        if (!hasAllowedExtension(path, allowedExtensions))
            co_return pick;
    }
    pick.files = describeAll(chosen, allowMultiple);
    co_return pick;
}

QCoro::Task<std::optional<SelectedFile>> selectFile(QObject *requester, QStringList allowedExtensions)
{
    const QList<SelectedFile> files = co_await selectFiles(requester, false, std::move(allowedExtensions));
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<FilePick> pickMedia(QObject *requester, MediaSource source, bool isVideo, bool multiImage)
{
    Q_UNUSED(source) // the desktop has one gallery: the file system
    const std::shared_ptr<FileDialogPort> dialog = fileDialog();
    if (!dialog)
        co_return {};
    // `multiImage` wins: with both flags set, images are picked.
    const bool video = isVideo && !multiImage;
    FileDialogRequest request;
    request.title = video ? QStringLiteral("Choose a video")
                          : (multiImage ? QStringLiteral("Choose images") : QStringLiteral("Choose an image"));
    request.extensions = video ? videoExtensions() : imageExtensions();
    request.multiple = multiImage;
    const QStringList paths = co_await dialog->choose(requester, request);
    const QStringList chosen = multiImage ? paths : paths.mid(0, 1);
    FilePick pick;
    pick.chosen = chosen.size();
    if (chosen.isEmpty())
        co_return pick;
    // A picked file the system will not hand over: nothing is taken.
    for (const QString &path : chosen) {
        // Opened here as well as in describe(), because describe() gives no reason for a failure
        // and readError needs the system's text.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            pick.readError = file.errorString();
            co_return pick;
        }
    }
    pick.files = describeAll(chosen, multiImage);
    if (video) {
        for (SelectedFile &file : pick.files) {
            // Replaces the name describe() made, so "clip.mov" is stored as a new time plus
            // ".mp4". No position is needed, since a video pick holds at most one file. The
            // mimeType still tells the real content.
            file.storageName = storageName(nextStorageTime(), QStringLiteral("mp4"), std::nullopt);
            file.pickedAsVideo = true;
        }
    }
    co_return pick;
}

namespace {
// The pickers that give only files tell a file the system would not hand
// over; the callers that take the whole pick word it themselves.
QList<SelectedFile> filesTellingReadError(const FilePick &pick)
{
    // Of the pickers, pickMedia alone sets readError, and it then returns no files, so the caller
    // gets an empty list along with this message.
    if (!pick.readError.isEmpty())
        Utils::showBottomSnackbar(QStringLiteral("Error: ") + pick.readError, 5000);
    return pick.files;
}
} // namespace

QCoro::Task<QList<SelectedFile>> selectMedia(QObject *requester, MediaSource source, bool isVideo, bool multiImage)
{
    const FilePick pick = co_await pickMedia(requester, source, isVideo, multiImage);
    co_return filesTellingReadError(pick);
}

QCoro::Task<FilePick> pickMediaWithSourceBottomSheet(QObject *requester, QColor backgroundColor)
{
    // The requesting view may be destroyed while the sheet is open; the guard then turns null,
    // where the raw pointer would dangle.
    QPointer<QObject> guard(requester);
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("UploadOptionSelectionWidget"),
                                                   {{QStringLiteral("backgroundColor"), backgroundColor}});
    // A bottom sheet reports itself in AppState.showingMobileDropup while it
    // shows; a side sheet takes 30% of the window's width and height.
    DropupOptions options;
    options.sideWidthFactor = 0.3;
    const QVariant chosen = co_await DropupUtils::showDropup(
        sheet, requester, 0.3 * WindowMetrics::instance().windowSize().height(), options);
    if (!guard)
        co_return {};
    for (const MediaSource source : {MediaSource::photoGallery, MediaSource::videoGallery, MediaSource::camera}) {
        // Only the video gallery asks for a video; the camera source leads to the same image
        // dialog as the photo gallery. An answer matching no source, as from a dismissed sheet,
        // falls through to an empty pick.
        if (chosen.toString() == mediaSourceText(source))
            co_return co_await pickMedia(guard.data(), source, source == MediaSource::videoGallery, false);
    }
    co_return {};
}

QCoro::Task<QList<SelectedFile>> selectMediaWithSourceBottomSheet(QObject *requester, QColor backgroundColor)
{
    const FilePick pick = co_await pickMediaWithSourceBottomSheet(requester, backgroundColor);
    co_return filesTellingReadError(pick);
}

bool isAcceptedMediaType(const QString &mimeType)
{
    static const QStringList accepted{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                      QStringLiteral("video/mp4"), QStringLiteral("image/gif")};
    // The match is exact, so the type must be spelled as the MIME database spells it.
    return accepted.contains(mimeType);
}

bool validateFileFormat(const SelectedFile &file)
{
    // Judged by the storage name's extension; a video is stored as mp4.
    const QString type = mimeTypeOfName(file.storageName);
    // A .mov picked as a video passes by its flag, while one from pickFiles keeps its .mov name
    // and is refused as a QuickTime type.
    if (file.pickedAsVideo || isAcceptedMediaType(type))
        return true;
    // A plain snack bar at the window's foot, not a toast.
    BottomSnackBar::instance().hideCurrent();
    BottomSnackBar::instance().show(QStringLiteral("Invalid file format: ")
                                        + (type.isEmpty() ? QStringLiteral("null") : type),
                                    4000);
    return false;
}

} // namespace UploadData
