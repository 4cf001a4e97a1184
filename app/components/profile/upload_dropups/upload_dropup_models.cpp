/*
 * Takes picked files or a typed link from the upload sheets to the server, then tells whoever
 * opened the sheet. Cover images and gallery photos go up in a single form POST through postForm,
 * while songs, videos and rights documents go through runUpload, and videos and documents are then
 * attached by a second request. Uploads are started and left running, so they copy the ids and
 * callbacks they need before suspending and test a QPointer to the model afterwards. An upload can
 * thus outlive its sheet, and runCallback decides whether the opener can still be called.
 */
#include "components/profile/upload_dropups/upload_dropup_models.h"

#include "common/models/song_management_values.h"

#include "common/models/json_fields.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "ff/haptic_feedback.h"
#include "common/utils/utils_media.h"
#include "common/utils/dropup_utils.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

#include "ff/one_shot_body.h"
#include <QJSValue>
#include <QJsonDocument>
#include <QNetworkAccessManager>

namespace UploadDropupViews {
void install()
{
    // Each sheet is registered under the string its model's view() returns, so a new sheet needs
    // its entry in the list below.
    ViewRegistry &views = ViewRegistry::instance();
    for (const QString &name :
         {SongsUploadDropupModel::view(), SongAndAlbumCoverUploadDropupModel::view(),
          ContentProofOfRightsUploadDropupModel::view(), GalleryPhotosUploadDropupModel::view(),
          GalleryVideosUploadDropupModel::view(), GalleryYouTubeVideosUploadDropupModel::view()})
        views.registerView(name, name, QmlModule::kComponents);
}
} // namespace UploadDropupViews

namespace {
// The opener's callback: a C++ one runs whatever became of the sheet, a
// view's function only while its engine's object is still there.
QCoro::Task<void> runCallback(QPointer<QObject> context, QVariant callback)
{
    // The stored type tells the two kinds apart. Uploads pass a null context once their model is
    // gone, so a QJSValue ends here while any other callback goes on with that null context.
    if (callback.metaType() == QMetaType::fromType<QJSValue>() && !context)
        co_return;
    co_await DropupActions::awaitCallback(context.data(), std::move(callback));
}

// The id as form text. Numbers coming from QML can arrive as doubles, and a whole one is printed
// as an integer, without fraction or exponent: 42.0 becomes "42". Anything else, such as 42.5 or a
// string id, takes QVariant's own text.
QString textOf(const QVariant &id)
{
    if (id.typeId() == QMetaType::Double && id.toDouble() == double(qint64(id.toDouble())))
        return QString::number(qint64(id.toDouble()));
    return id.toString();
}

// A form POST on the shared client with upload progress, built outside any
// coroutine: braced initialisers inside GCC 12 coroutine frames have been
// seen to corrupt memory here.
// Null when a file part cannot be opened.
QNetworkReply *postForm(const QString &url, const ApiHeaders &headers, const ApiMap &form)
{
    QString error;
    OneShotBody *body = APIService::buildMultipartBody(ApiEncoding::formFields(form), &error);
    // A null return means nothing was sent. Both callers test for it before awaiting, since there
    // is no reply to wait for.
    if (!body)
        return nullptr;
    QNetworkReply *reply = APIService::sendOnce(APIService::buildNetworkRequest(QUrl(url), headers, true), "POST", body);
    APIService::getSharedDioCancelToken()->attach(reply);
    return reply;
}

// Gives both outcomes the same shape, so callers can wrap the result in an ApiReply either way.
// `error` is dereferenced only when ok() is false. Callers still test raw.ok() themselves, because
// the value alone does not say which of the two it came from.
QJsonValue replyValue(const ApiRawReply &raw)
{
    return raw.ok() ? APIService::validateSuccessfulResponseData(raw.data) : QJsonValue(APIService::handleDioException(*raw.error));
}
} // namespace

// ---- Songs ------------------------------------------------------------------

const QStringList &SongsUploadDropupModel::songFileExtensions()
{
    // A function-local static, built on the first call, so the returned reference stays valid
    // after the call.
    static const QStringList list{QStringLiteral("flac"), QStringLiteral("wav"), QStringLiteral("aiff"),
                                  QStringLiteral("aif")};
    return list;
}

QCoro::QmlTask SongsUploadDropupModel::chooseTracks() { return chooseTracksTask(); }

QCoro::Task<void> SongsUploadDropupModel::chooseTracksTask()
{
    HapticFeedback::instance().lightImpact();
    // Taken before the first suspension, because the sheet can be destroyed while the picker is
    // open. After a co_await no member may be touched until `self` has been tested; the other
    // tasks here follow the same rule.
    QPointer<SongsUploadDropupModel> self(this);
    const QList<SelectedFile> files = co_await UploadData::selectFiles(dialogRequester(), true, songFileExtensions());
    if (!self || files.isEmpty())
        co_return;
    startUploads(files);
}

void SongsUploadDropupModel::startUploads(const QList<SelectedFile> &files)
{
    // QCoro tasks run at once up to their first suspension, so each uploadOne below has started
    // its upload and called setLoading(false) by the time the loop moves on.
    setLoading(true);
    for (const SelectedFile &file : files)
        uploadOne(file); // started, not awaited: the files go up side by side
}

QCoro::Task<void> SongsUploadDropupModel::uploadOne(SelectedFile file)
{
    QPointer<SongsUploadDropupModel> self(this);
    // The target is fixed when the upload starts, so changing the sheet's settings later does not
    // redirect it. Without an album the place gets nullopt and the song goes up as a single.
    const std::optional<QString> album = m_toAlbum ? std::optional<QString>(textOf(m_albumId)) : std::nullopt;
    // Copied now because `file` is moved into runUpload on the next line, and the toast needs the
    // name afterwards.
    const QString name = file.storageName;
    // The task is held rather than awaited directly, so that loading can be turned off between the
    // upload's start and its end.
    auto running = runUpload(UploadPlace::songs(album), std::move(file));
    setLoading(false);
    const UploadOutcome out = co_await std::move(running);
    if (self && out.kind == UploadOutcome::Kind::Uploaded)
        successToast(QStringLiteral("Success"), name + QStringLiteral(" uploaded successfully"), 5000);
}

// ---- Covers -----------------------------------------------------------------

SongAndAlbumCoverUploadDropupModel::SongAndAlbumCoverUploadDropupModel(QObject *parent)
    : UploadSheetModel(parent), m_imageRows(new UploadProgressListModel(this))
{
    // Only the current pick's row can be cancelled here. The row and m_imageIndex are cleared
    // before abort(), since aborting can finish the reply at once and resume uploadImage; that
    // task then finds its row gone and shows no error toast for a cancel.
    connect(m_imageRows, &UploadProgressListModel::cancelRequested, this, [this](int index) {
        if (index != m_imageIndex)
            return;
        m_imageRows->remove(index);
        m_imageIndex = -1;
        if (m_imageReply)
            m_imageReply->abort();
        // Also while the request is still being made (its token read): the
        // spinner stops now, and uploadImage sends nothing for a gone row.
        m_imageBusy = false;
        Q_EMIT busyChanged();
    });
}

QString SongAndAlbumCoverUploadDropupModel::idText() const { return textOf(m_entityId); }

QCoro::QmlTask SongAndAlbumCoverUploadDropupModel::selectImage() { return selectImageTask(); }
QCoro::QmlTask SongAndAlbumCoverUploadDropupModel::selectVideo() { return selectVideoTask(); }

QCoro::Task<void> SongAndAlbumCoverUploadDropupModel::selectImageTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<SongAndAlbumCoverUploadDropupModel> self(this);
    const QList<SelectedFile> files = co_await UploadData::selectMedia(dialogRequester(), MediaSource::photoGallery);
    if (!self || files.isEmpty())
        co_return;
    // One refused file ends the pick with nothing sent. Only the first file is used as the cover.
    for (const SelectedFile &file : files) {
        if (!UploadData::validateFileFormat(file))
            co_return;
    }
    uploadImage(files.first()); // started, not awaited
}

QCoro::Task<void> SongAndAlbumCoverUploadDropupModel::uploadImage(SelectedFile file)
{
    QPointer<SongAndAlbumCoverUploadDropupModel> self(this);
    // Copied while the model surely exists; the task may need it after the sheet is gone.
    const QVariant callback = m_uploadedCallback;
    m_imageBusy = true;
    Q_EMIT busyChanged();
    // There is one image row, so a new pick replaces the earlier one's. An earlier upload still
    // waiting for its headers finds its row gone and sends nothing; one already sending runs on
    // without a row.
    m_imageRows->remove(m_imageIndex);
    m_imageIndex = m_imageRows->add(file.storageName);
    const int index = m_imageIndex;
    // The form and the address read members, so both are finished before the header request
    // suspends the task.
    ApiMap form;
    form.set(QStringLiteral("is_mobile_app"), true);
    form.set(QStringLiteral("cover_file"), ApiFilePart::fromPath(file.localPath, file.storageName));
    form.set(m_isAlbum ? QStringLiteral("albumid") : QStringLiteral("songid"), idText());
    const QString url = m_isAlbum ? MusicEndpoints::albumCoverImage() : MusicEndpoints::songCoverImage();
    const ApiHeaders headers = co_await APIService::getAPIRequestHeaders(true, true);
    if (self && !m_imageRows->contains(index))
        co_return; // cancelled on its row while the headers were made
    // Closing the sheet stops nothing: the cover still goes up and the opener
    // still refreshes after a success; only the toasts and the row go.
    QNetworkReply *reply = postForm(url, headers, form);
    // Both stay empty when no request could be made. That is why the outcome branches below test
    // `reply` before they dereference `raw` or `answer`.
    std::optional<ApiReply> answer;
    std::optional<ApiRawReply> raw;
    if (reply) {
        if (self) {
            m_imageReply = reply;
            // With `this` as the connection's context, Qt drops the connection when the model is
            // destroyed, so the lambda never reaches a deleted row list.
            connect(reply, &QNetworkReply::uploadProgress, this, [this, index](qint64 sent, qint64 total) {
                m_imageRows->setProgress(index, sent, total);
            });
        }
        raw = co_await APIService::awaitReply(reply);
        answer = ApiReply(replyValue(*raw));
    }
    if (!self) {
        // With the model gone only locals are used. The null context lets a C++ callback refresh
        // the opener and skips a view's function.
        if (raw && raw->ok() && answer->success())
            co_await runCallback(nullptr, callback);
        co_return;
    }
    // Read before the row is removed below. A failed request whose row has already gone was
    // cancelled or replaced, and ends without a toast.
    const bool rowThere = m_imageRows->contains(index);
    if (!reply) {
        errorToast(QStringLiteral("Upload error"), QStringLiteral("The file can no longer be read"));
    } else if (raw->ok()) {
        if (answer->success()) {
            successToast(QStringLiteral("Success"), answer->message(), 3000);
            // FFModel:: is needed because this class's own static view() returns the sheet's name
            // and hides the base's method.
            runCallback(FFModel::view(), callback); // started, not awaited
        } else {
            // A 2xx reply that says it failed is a failure.
            answer->showErrorToast(5000);
        }
    } else if (rowThere) {
        m_imageRows->setFailed(index);
        // The generic text is recognised by its exact wording and replaced by the upload's own
        // default, so this literal must stay in step with what errorMessageOf returns. Any other
        // message is shown as it came.
        errorToast(QStringLiteral("Upload error"), APIService::errorMessageOf(*raw) == QStringLiteral("An error occurred, please try again")
                                                       ? QVariant(PresignedUpload::defaultFailureText())
                                                       : QVariant(APIService::errorMessageOf(*raw)));
    }
    // The row shows only while the image goes up; the toasts tell the outcome.
    m_imageRows->remove(index);
    // Example: row 4 is uploading when row 5 is picked. When 4 ends, m_imageIndex is 5, so it
    // stays and the spinner keeps turning; when 5 ends, the index becomes -1 and the spinner
    // stops.
    if (m_imageIndex == index)
        m_imageIndex = -1;
    // A newer pick's upload keeps its spinner.
    if (m_imageIndex < 0) {
        m_imageBusy = false;
        Q_EMIT busyChanged();
    }
}

QCoro::Task<void> SongAndAlbumCoverUploadDropupModel::selectVideoTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<SongAndAlbumCoverUploadDropupModel> self(this);
    const std::optional<SelectedFile> file = co_await pickVideo();
    if (self && file)
        uploadVideo(*file); // started, not awaited
}

QCoro::Task<void> SongAndAlbumCoverUploadDropupModel::uploadVideo(SelectedFile file)
{
    QPointer<SongAndAlbumCoverUploadDropupModel> self(this);
    m_videoBusy = true;
    Q_EMIT busyChanged();
    // The attach request at the end needs these, and by then the sheet may have closed or been
    // given another song or album.
    const bool album = m_isAlbum;
    const QString id = idText();
    const QVariant callback = m_uploadedCallback;
    // One video row: the last one's goes when this upload starts sending.
    const QPointer<UploadProgressListModel> rows(uploadProgressList());
    // Holds the row list through a QPointer instead of capturing `this`, so a call made after the
    // list is gone removes nothing.
    auto dropEarlierRows = [rows]() {
        if (rows) {
            for (const UploadProgressListModel::Entry &entry : rows->entries())
                rows->remove(entry.uploadIndex);
        }
        return QString();
    };
    auto running = runUpload(UploadPlace::general(QStringLiteral("song-album-visuals")), std::move(file), {}, nullptr,
                             dropEarlierRows);
    const UploadOutcome out = co_await std::move(running);
    if (self) {
        // videoBusy covers the storage upload only. It is cleared for every outcome, before the
        // attach request is sent.
        m_videoBusy = false;
        Q_EMIT busyChanged();
    }
    if (out.kind != UploadOutcome::Kind::Uploaded)
        co_return;
    // Attached even when the sheet has closed meanwhile.
    ApiMap form;
    form.set(QStringLiteral("video_url"), out.fileUrl);
    form.set(album ? QStringLiteral("albumid") : QStringLiteral("songid"), id);
    // The stored file becomes the cover only through this request, which ties its address to the
    // song or album.
    const ApiReply reply(co_await APIService::postRequest(
        album ? MusicEndpoints::albumCoverVideo() : MusicEndpoints::songCoverVideo(), true, form));
    if (!reply.success()) {
        if (self)
            self->errorToast(QStringLiteral("Oops"), reply.message());
        co_return;
    }
    if (self)
        self->successToast(QStringLiteral("Success"), reply.message(), 3000);
    // The cast gives both branches one pointer type. No member is read, as the callback was copied
    // at the start.
    runCallback(self ? self->FFModel::view() : static_cast<QObject *>(nullptr), callback); // started, not awaited
}

// ---- Proof of rights ----------------------------------------------------------

void ContentProofOfRightsUploadDropupModel::setSong(const QVariantMap &song)
{
    m_song = song;
    // QML reads the whole map back from m_song, while saves send the id and the list held in
    // m_state.
    const SongSupportingDocuments read = SongSupportingDocuments::fromListing(QJsonObject::fromVariantMap(song));
    m_state->songId = read.songId;
    m_state->documents = read.documents;
    Q_EMIT songChanged();
    Q_EMIT uploadedDocumentsChanged();
}

void ContentProofOfRightsUploadDropupModel::setDocumentName(const QString &name)
{
    // An unchanged name emits nothing, which keeps a text field bound in both directions from
    // looping.
    if (m_documentName == name)
        return;
    m_documentName = name;
    Q_EMIT documentNameChanged();
}

QCoro::QmlTask ContentProofOfRightsUploadDropupModel::selectImage() { return pick(false); }
QCoro::QmlTask ContentProofOfRightsUploadDropupModel::selectPdf() { return pick(true); }

QCoro::Task<void> ContentProofOfRightsUploadDropupModel::pick(bool pdf)
{
    // A name of blanks only counts as missing. It is asked for before the picker opens, so no file
    // is chosen in vain.
    if (m_documentName.trimmed().isEmpty()) {
        infoToast(QStringLiteral("Oops"), QStringLiteral("Please name the document you want to upload"));
        co_return;
    }
    QPointer<ContentProofOfRightsUploadDropupModel> self(this);
    std::optional<SelectedFile> file;
    if (pdf) {
        // Filled with append rather than braces: this is a coroutine, and the note above postForm
        // tells what braced initialisers have done in such frames.
        QStringList pdfOnly;
        pdfOnly.append(QStringLiteral("pdf"));
        file = co_await UploadData::selectFile(dialogRequester(), pdfOnly);
    } else {
        const QList<SelectedFile> files = co_await UploadData::selectMedia(dialogRequester(), MediaSource::photoGallery);
        if (!files.isEmpty())
            file = files.first();
        if (self && file && !UploadData::validateFileFormat(*file))
            co_return;
    }
    if (!self || !file)
        co_return;
    uploadDocument(*file); // started, not awaited
}

QCoro::Task<void> ContentProofOfRightsUploadDropupModel::uploadDocument(SelectedFile file)
{
    QPointer<ContentProofOfRightsUploadDropupModel> self(this);
    // This reference keeps the list alive after the model is destroyed, so the finished upload can
    // still be recorded.
    const std::shared_ptr<ProofDocuments> state = m_state;
    const QString storageName = file.storageName;
    // The name is the field's as the platform signs the upload; the field is
    // emptied then, and keeps its text when the platform refuses.
    auto name = std::make_shared<QString>();
    // Shares `name` with the task, which reads it once the upload has ended. The field is read
    // before it is cleared, so text typed later belongs to the next document. With " Contract " in
    // the field and the file a.pdf, `name` becomes "Contract" and the returned text is "Contract
    // (a.pdf)".
    auto nameAtPresign = [self, name, storageName]() {
        if (self) {
            *name = self->m_documentName.trimmed();
            self->setDocumentName(QString());
        }
        return *name + QStringLiteral(" (") + storageName + QLatin1Char(')');
    };
    auto running = runUpload(UploadPlace::general(QStringLiteral("miscellaneous-files")), std::move(file), {},
                             nullptr, nameAtPresign);
    const UploadOutcome out = co_await std::move(running);
    if (out.kind != UploadOutcome::Kind::Uploaded)
        co_return;
    // Recorded and saved whether or not the sheet is still open.
    QJsonObject record;
    record.insert(QStringLiteral("documentName"), *name);
    record.insert(QStringLiteral("fileUrl"), out.fileUrl);
    record.insert(QStringLiteral("s3ObjectName"), out.objectName);
    // Listed before the server has confirmed it. After a refused save it stays in the list, and
    // the next save sends it again with the rest.
    state->documents.append(record);
    if (self)
        Q_EMIT self->uploadedDocumentsChanged();
    co_await saveDocuments(state, self);
}

QCoro::Task<void> ContentProofOfRightsUploadDropupModel::saveDocuments(std::shared_ptr<ProofDocuments> state,
                                                                      QPointer<ContentProofOfRightsUploadDropupModel> self)
{
    // One save at a time, the latest list last: a late reply can never stand
    // for a list that a newer change has replaced.
    if (state->saving) {
        // The save already running picks this change up. If two more documents arrive during one
        // save, both only set the flag, and a single further round sends the list with both in it.
        state->saveAgain = true;
        co_return;
    }
    state->saving = true;
    do {
        // Cleared before the list is read for sending, so a change made during the request sets it
        // again and brings another round.
        state->saveAgain = false;
        ApiMap form;
        form.set(QStringLiteral("songId"), textOf(state->songId));
        // The whole list travels as one form field of JSON text, so each save replaces the
        // previous list instead of adding to it.
        form.set(QStringLiteral("proofOfRightsDocuments"),
                 QString::fromUtf8(QJsonDocument(state->documents).toJson(QJsonDocument::Compact)));
        const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::songProofOfRights(), true, form));
        // In a do-while, `continue` goes on to the condition, so changes still waiting are saved
        // even with the sheet closed; only callback and toasts are skipped.
        if (!self)
            continue;
        if (reply.success()) {
            // Awaited so that the opener has refreshed before the toast. `saving` is still set
            // meanwhile, so a change made now waits for the next round. The sheet may close during
            // the callback, hence the second test of `self`.
            co_await runCallback(self->FFModel::view(), self->m_savedCallback);
            if (self)
                self->successToast(QStringLiteral("Success"), reply.message(), 3000);
        } else {
            self->errorToast(QStringLiteral("Oops"), reply.message());
        }
    } while (state->saveAgain);
    state->saving = false;
}

QStringList ContentProofOfRightsUploadDropupModel::uploadedDocumentNames() const
{
    QStringList names;
    // The pointer gives a non-const array even in a const method; as_const keeps the loop from
    // detaching a copy of the shared data.
    for (const QJsonValue &document : std::as_const(m_state->documents))
        names << SongSupportingDocuments::nameOf(document.toObject());
    return names;
}

void ContentProofOfRightsUploadDropupModel::askToDeleteDocument(QObject *context, int position)
{
    // A position outside the list is ignored and no confirmation opens.
    if (position < 0 || position >= m_state->documents.size())
        return;
    HapticFeedback::instance().lightImpact();
    // The confirmation carries the record itself, not its position, because an upload or another
    // deletion can shift the list while the question is open.
    const QJsonObject record = m_state->documents.at(position).toObject();
    QPointer<ContentProofOfRightsUploadDropupModel> self(this);
    const QVariant onConfirm = DropupCallback::wrap(
        [self, record]() -> QCoro::Task<void> {
            if (self)
                co_await self->removeDocument(record);
        },
        this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Delete document?"), std::nullopt,
                                                            QStringLiteral("Delete document"), onConfirm),
                            context, 0.5 * MediaSheet::windowHeight());
}

QCoro::QmlTask ContentProofOfRightsUploadDropupModel::deleteDocument(int position)
{
    // Deletes without asking. Outside the list, at() yields an undefined value that turns into an
    // empty object, which matches no document that has fields.
    return removeDocument(m_state->documents.at(position).toObject());
}

QCoro::Task<void> ContentProofOfRightsUploadDropupModel::removeDocument(QJsonObject record)
{
    HapticFeedback::instance().lightImpact();
    QJsonArray kept;
    for (const QJsonValue &v : std::as_const(m_state->documents)) {
        // Matching is by the record's full content, so identical entries go together and the
        // remaining ones keep their order.
        if (v.toObject() != record)
            kept.append(v);
    }
    // Replaced before saving, because saveDocuments reads the list from the shared state. The
    // sheet shows the shorter list at once, without waiting for the reply.
    m_state->documents = kept;
    Q_EMIT uploadedDocumentsChanged();
    co_await saveDocuments(m_state, this);
}

// ---- Gallery photos -------------------------------------------------------------

QCoro::QmlTask GalleryPhotosUploadDropupModel::selectPhotos() { return selectPhotosTask(); }

QCoro::Task<void> GalleryPhotosUploadDropupModel::selectPhotosTask()
{
    QPointer<GalleryPhotosUploadDropupModel> self(this);
    const QList<SelectedFile> files =
        co_await UploadData::selectMedia(dialogRequester(), MediaSource::photoGallery, false, true);
    if (!self || files.isEmpty())
        co_return;
    // All photos are checked before the first one starts: if the third of five is refused, none
    // goes up.
    for (const SelectedFile &file : files) {
        if (!UploadData::validateFileFormat(file))
            co_return;
    }
    for (const SelectedFile &file : files)
        uploadPhoto(file); // started, not awaited: the photos go up side by side
}

void GalleryPhotosUploadDropupModel::cancelRow(int uploadIndex)
{
    // The reply leaves the map and the row leaves the list before abort(), since aborting can
    // resume uploadPhoto at once, which would otherwise mark a row still on show as failed.
    const QPointer<QNetworkReply> reply = m_replies.take(uploadIndex);
    uploadProgressList()->remove(uploadIndex);
    if (reply)
        reply->abort();
}

QCoro::Task<void> GalleryPhotosUploadDropupModel::uploadPhoto(SelectedFile file)
{
    QPointer<GalleryPhotosUploadDropupModel> self(this);
    const QVariant callback = m_onUploaded;
    // This index names the photo's row for progress, outcome and cancelling, and is also its key
    // in m_replies.
    const int index = uploadProgressList()->add(file.storageName);
    ApiMap form;
    form.set(QStringLiteral("photo"), ApiFilePart::fromPath(file.localPath, file.storageName));
    form.set(QStringLiteral("is_mobile_app"), true);
    const ApiHeaders headers = co_await APIService::getAPIRequestHeaders(true, true);
    // Closing the sheet stops nothing: the photo still goes up and the
    // opener still hears of it.
    QNetworkReply *reply = postForm(ProfileEndpoints::galleryPhoto(), headers, form);
    if (!reply) {
        if (self)
            self->uploadProgressList()->setFailed(index);
        co_return;
    }
    if (self) {
        // Kept so that cancelRow can find the request of this one photo among those running side
        // by side.
        m_replies.insert(index, reply);
        UploadProgressListModel *rows = uploadProgressList();
        connect(reply, &QNetworkReply::uploadProgress, this,
                [rows, index](qint64 sent, qint64 total) { rows->setProgress(index, sent, total); });
    }
    const ApiRawReply raw = co_await APIService::awaitReply(reply);
    const ApiReply answer(replyValue(raw));
    // Dropped for every outcome, before the row is marked, so the map holds only requests still
    // running.
    if (self)
        self->m_replies.remove(index);
    // Both tests are needed: ok() speaks for the transfer, success() for the platform's own answer
    // in the body.
    if (raw.ok() && answer.success()) {
        if (self)
            self->uploadProgressList()->setDone(index);
        co_await runCallback(self ? self->FFModel::view() : static_cast<QObject *>(nullptr), callback);
        co_return;
    }
    // A refusal in a 2xx reply fails the row as well.
    if (self)
        self->uploadProgressList()->setFailed(index);
}

// ---- Gallery videos -------------------------------------------------------------

QCoro::QmlTask GalleryVideosUploadDropupModel::selectVideo() { return selectVideoTask(); }

QCoro::Task<void> GalleryVideosUploadDropupModel::selectVideoTask()
{
    QPointer<GalleryVideosUploadDropupModel> self(this);
    const std::optional<SelectedFile> file = co_await pickVideo();
    if (self && file)
        uploadVideo(*file); // started, not awaited
}

QCoro::Task<void> GalleryVideosUploadDropupModel::uploadVideo(SelectedFile file)
{
    QPointer<GalleryVideosUploadDropupModel> self(this);
    // `file` is moved into runUpload below, and both the title and the toast still need the name.
    const QString name = file.storageName;
    const QVariant callback = m_onUploaded;
    const UploadOutcome out = co_await runUpload(UploadPlace::general(QStringLiteral("gallery-visuals")), std::move(file));
    if (out.kind != UploadOutcome::Kind::Uploaded)
        co_return;
    // Registered even when the sheet has closed meanwhile.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    ApiMap form;
    form.set(QStringLiteral("video_url"), out.fileUrl);
    // The title is the name up to its last dot: "tour.final.mp4" gives "tour.final". A name
    // without a dot gives an empty title.
    form.set(QStringLiteral("video_title"), dot < 0 ? QString() : name.left(dot));
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::addVideoUrlToGallery(), true, form));
    if (!reply.success()) {
        if (self)
            self->errorToast(QStringLiteral("Oops"), reply.message());
        co_return;
    }
    if (self)
        self->successToast(QStringLiteral("Success"), name + QStringLiteral(" uploaded"), 3000);
    co_await runCallback(self ? self->FFModel::view() : static_cast<QObject *>(nullptr), callback);
}

// ---- Gallery video links --------------------------------------------------------

QCoro::QmlTask GalleryYouTubeVideosUploadDropupModel::addVideo(QObject *content, const QString &link)
{
    return addVideoTask(content, link);
}

QCoro::Task<void> GalleryYouTubeVideosUploadDropupModel::addVideoTask(QPointer<QObject> content, QString link)
{
    QPointer<GalleryYouTubeVideosUploadDropupModel> self(this);
    const QString text = link.trimmed();
    if (text.isEmpty()) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter a YouTube URL"));
        co_return;
    }
    // Only the extracted id is sent, not the link, so a link without one ends here before any
    // request.
    const std::optional<QString> id = Utils::extractYouTubeVideoId(text);
    if (!id) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Invalid YouTube URL"));
        co_return;
    }
    // Looked up before the request suspends the task, while the content item is still there to
    // find its sheet by.
    const QPointer<DropupRoute> sheet(DropupActions::routeOf(content));
    const QVariant callback = m_onAdded;
    ApiMap form;
    form.set(QStringLiteral("video_id"), *id);
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::addYouTubeVideoToGallery(), true, form));
    if (!reply.success()) {
        if (self)
            self->errorToast(QStringLiteral("Oops"), reply.message());
        co_return;
    }
    // The opener refreshes before the toast and before the sheet closes, so the new video can
    // already be in place behind it.
    co_await runCallback(self ? self->FFModel::view() : static_cast<QObject *>(nullptr), callback);
    if (self)
        self->successToast(QStringLiteral("Success"), QStringLiteral("YouTube video added"), 3000);
    // Reached only after a successful add. Each earlier return leaves the sheet open, so the link
    // can be corrected and tried again.
    DropupActions::close(sheet);
}
