#pragma once
// What the upload sheets share: the disclaimer gate, the progress rows with
// their close controls, a busy flag, and running one presigned upload with
// the toasts of its outcome while the sheet is shown. Uploads outlive the
// sheet: closing it cancels nothing, it only silences toasts and rows.

#include "common/upload/presigned_upload.h"
#include "common/upload/upload_progress_list.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class UploadSheetModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each sheet has its own model")
    Q_PROPERTY(UploadProgressListModel *uploadProgressList READ uploadProgressList CONSTANT)
    Q_PROPERTY(bool isDisclaimerAccepted READ isDisclaimerAccepted NOTIFY isDisclaimerAcceptedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    explicit UploadSheetModel(QObject *parent = nullptr);
    ~UploadSheetModel() override;

    UploadProgressListModel *uploadProgressList() const { return m_list; }
    bool isDisclaimerAccepted() const { return m_disclaimerAccepted; }
    bool isLoading() const { return m_loading; }

    // The gate's check box; once ticked the gate is gone for the sheet's life.
    Q_INVOKABLE void setDisclaimerAccepted(bool accepted);
    Q_INVOKABLE void openArtistAgreement();
    Q_INVOKABLE void openTerms();

    // The toast the gate shows when ticked.
    virtual QString readyMessage() const { return QStringLiteral("Ready to upload"); }
    // Still shown: toasts and follow-ups that need the sheet run only then.
    bool mounted() const { return isInitialized() && !isDisposed(); }

Q_SIGNALS:
    void isDisclaimerAcceptedChanged();
    void isLoadingChanged();

protected:
    void initState(QObject *) override {}
    void disposeState() override;
    void setLoading(bool loading);
    // Runs one upload into the rows; the outcome's toasts show while the
    // sheet is shown. `label` names the row when it is not the storage name;
    // `rows` is another list of the sheet's own when given.
    // `labelAtPresign`, when given, names the row once the platform has signed it.
    QCoro::Task<UploadOutcome> runUpload(UploadPlace place, SelectedFile file, QString label = {},
                                         UploadProgressListModel *rows = nullptr,
                                         std::function<QString()> labelAtPresign = {});
    void errorToast(const QString &title, const QVariant &message, int durationMs = 5000) const;
    void successToast(const QString &title, const QVariant &message, int durationMs) const;
    void infoToast(const QString &title, const QVariant &message, int durationMs = 3000) const;
    // Cancels whatever runs behind a row; the presigned uploads are handled here.
    virtual void cancelRow(int uploadIndex);
    QObject *dialogRequester() const;
    // One video from the gallery, or none when nothing was picked or its
    // format is refused (the refusal says so itself).
    QCoro::Task<std::optional<SelectedFile>> pickVideo();

private:
    UploadProgressListModel *m_list;
    QHash<int, QPointer<PresignedUpload>> m_running;
    bool m_disclaimerAccepted = false;
    bool m_loading = false;
};
