/*
 * Carries the shared behaviour of the upload sheets, mainly one coroutine that drives a presigned
 * upload from chosen file to outcome. An upload using the sheet's own list is filed in a running
 * table under its row index, and the close control of that row looks it up there. An upload shown
 * in another list is tied to its row by signal connections instead. Disposal detaches the running
 * uploads and empties the table. Toasts pass through one check that the sheet is still shown.
 */
#include "components/profile/upload_dropups/upload_sheet_model.h"

#include "common/services/endpoints.h"
#include "common/upload/upload_data.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"

#include <memory>

UploadSheetModel::UploadSheetModel(QObject *parent) : FFModel(parent), m_list(new UploadProgressListModel(this))
{
    // The lambda calls the virtual cancelRow, so a derived sheet that overrides it also receives
    // the row index.
    connect(m_list, &UploadProgressListModel::cancelRequested, this, [this](int index) { cancelRow(index); });
}

UploadSheetModel::~UploadSheetModel() = default;

void UploadSheetModel::disposeState()
{
    // Running uploads go on without rows: they still finish and report.
    for (const QPointer<PresignedUpload> &upload : std::as_const(m_running)) {
        // An entry is null once its upload object has been deleted, as QPointer clears itself.
        if (upload)
            upload->setProgressList(nullptr);
    }
    m_running.clear();
}

void UploadSheetModel::setDisclaimerAccepted(bool accepted)
{
    // One-way latch: false is ignored and a second true does nothing, so the signal and the toast
    // come at most once per model.
    if (m_disclaimerAccepted || !accepted)
        return;
    m_disclaimerAccepted = true;
    Q_EMIT isDisclaimerAcceptedChanged();
    successToast(QStringLiteral("Good to go!"), readyMessage(), 3500);
}

void UploadSheetModel::openArtistAgreement()
{
    Utils::LaunchOptions options;
    options.title = QStringLiteral("Artist agreement");
    Utils::launchUrlOnExternalApplication(this, URLLinks::artistAgreementUrl(), options); // started, not awaited
}

void UploadSheetModel::openTerms()
{
    Utils::LaunchOptions options;
    options.title = QStringLiteral("Terms of use");
    Utils::launchUrlOnExternalApplication(this, URLLinks::termsUrl(), options); // started, not awaited
}

void UploadSheetModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

// The const_cast is needed because this method is const while callers want a mutable QObject. It
// is reached only when there is no view.
QObject *UploadSheetModel::dialogRequester() const { return view() ? view() : const_cast<UploadSheetModel *>(this); }

QCoro::Task<std::optional<SelectedFile>> UploadSheetModel::pickVideo()
{
    const QList<SelectedFile> files = co_await UploadData::selectMedia(dialogRequester(), MediaSource::videoGallery, true);
    // The empty test must come first, since first() on an empty list is undefined. Files after the
    // first are ignored.
    if (files.isEmpty() || !UploadData::validateFileFormat(files.first()))
        co_return std::nullopt;
    co_return files.first();
}

void UploadSheetModel::errorToast(const QString &title, const QVariant &message, int durationMs) const
{
    if (mounted())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), title, message, durationMs);
}

void UploadSheetModel::successToast(const QString &title, const QVariant &message, int durationMs) const
{
    if (mounted())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), title, message, durationMs);
}

void UploadSheetModel::infoToast(const QString &title, const QVariant &message, int durationMs) const
{
    if (mounted())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), title, message, durationMs);
}

void UploadSheetModel::cancelRow(int uploadIndex)
{
    // value() gives a null pointer for an index not in the table, so closing a row whose upload
    // has ended does nothing.
    const QPointer<PresignedUpload> upload = m_running.value(uploadIndex);
    if (upload)
        upload->cancel();
}

// Arguments are taken by value because the coroutine suspends, and references could dangle by the
// time it resumes.
QCoro::Task<UploadOutcome> UploadSheetModel::runUpload(UploadPlace place, SelectedFile file, QString label,
                                                        UploadProgressListModel *rows,
                                                        std::function<QString()> labelAtPresign)
{
    QPointer<UploadSheetModel> self(this);
    // Passing m_list explicitly counts the same as passing nothing, so such uploads are also
    // tracked in m_running.
    const bool own = rows == nullptr || rows == m_list;
    auto *upload = new PresignedUpload(std::move(place), std::move(file));
    upload->setProgressList(own ? m_list : rows, label);
    upload->setLabelAtPresign(std::move(labelAtPresign));
    if (own) {
        connect(upload, &PresignedUpload::rowAdded, this, [this, upload](int index) { m_running.insert(index, upload); });
    } else {
        // Another list of the sheet's: its close control reaches this upload through its own row.
        auto row = std::make_shared<int>(-1);
        // The row index is unknown until rowAdded, so both lambdas share it. It starts at -1,
        // which no real row index equals.
        connect(upload, &PresignedUpload::rowAdded, upload, [row](int index) { *row = index; });
        connect(rows, &UploadProgressListModel::cancelRequested, upload, [row, upload](int index) {
            if (index == *row)
                upload->cancel();
        });
    }
    // Started only after the connections above, so a rowAdded emitted early in the run is still
    // heard.
    const UploadOutcome out = co_await upload->run();
    // The model may have been destroyed during the wait, and the code below touches its members.
    // The caller still gets the outcome.
    if (!self)
        co_return out;
    if (own)
        m_running.remove(out.uploadIndex);
    // Only refusals and failures are announced here. Success and cancellation stay silent, so the
    // caller decides what to show from the returned outcome.
    switch (out.kind) {
    case UploadOutcome::Kind::PresignRefused:
    case UploadOutcome::Kind::Failed:
        errorToast(out.title, out.message);
        break;
    case UploadOutcome::Kind::Cancelled:
    case UploadOutcome::Kind::Uploaded:
        break;
    }
    co_return out;
}
