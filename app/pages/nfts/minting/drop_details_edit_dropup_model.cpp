/*
 * Holds the form state of the drop details sheet and turns it into a new record. setDetails fills
 * the private flag, dates and thumbnail from a given record, the setters change them in place, and
 * save checks them together with the name, description and password typed in the view. A thumbnail
 * pick runs as a coroutine that uploads the file and keeps its address. Changes to the form are
 * announced through formChanged, while detailsChanged marks a newly set record.
 */
#include "pages/nfts/minting/drop_details_edit_dropup_model.h"

#include "ff/ff_theme.h"

#include "common/upload/upload_data.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QLocale>
#include <QPointer>

DropDetailsEditDropupModel::DropDetailsEditDropupModel(QObject *parent) : UploadSheetModel(parent) {}

void DropDetailsEditDropupModel::setDetails(DropDetailsRecord details)
{
    m_details = std::move(details);
    const drop_draft::DropDetails empty;
    // A null record reads as a default one, so a new drop takes the same path as an existing one
    // and overwrites values left from an earlier record.
    const drop_draft::DropDetails &d = m_details ? *m_details : empty;
    m_private = d.dropIsPrivate;
    const QLocale c = QLocale::c();
    // Text that does not match the stored pattern gives an invalid QDateTime, which hasStart,
    // startText and check treat as not picked yet.
    m_start = c.toDateTime(d.startDateAndTime, kStoredPattern);
    m_end = c.toDateTime(d.endDateAndTime, kStoredPattern);
    m_thumbnailUrl = d.dropThumbnailUrl.value_or(QString());
    Q_EMIT detailsChanged();
    Q_EMIT formChanged();
}

void DropDetailsEditDropupModel::setPrivate(bool value)
{
    if (m_private == value)
        return;
    m_private = value;
    Q_EMIT formChanged();
}

void DropDetailsEditDropupModel::setPasswordVisible(bool value)
{
    if (m_passwordVisible == value)
        return;
    m_passwordVisible = value;
    Q_EMIT formChanged();
}

QString DropDetailsEditDropupModel::startText() const
{
    return m_start.isValid() ? QLocale::c().toString(m_start, kShownPattern) : QStringLiteral("Start Date & Start Time");
}

QString DropDetailsEditDropupModel::endText() const
{
    return m_end.isValid() ? QLocale::c().toString(m_end, kShownPattern) : QStringLiteral("End Date & End Time");
}

std::optional<QDateTime> DropDetailsEditDropupModel::picked(int year, int month, int day, int hour, int minute,
                                                            QDate first, QDate last)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    // Both ends of the range are allowed. A day such as 30 February or an hour of 24 fails
    // isValid, so setStart and setEnd return false and keep the earlier value.
    if (!date.isValid() || !time.isValid() || date < first || date > last)
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

QString DropDetailsEditDropupModel::thumbnailPreview() const
{
    if (m_thumbnailUrl.isEmpty() || !Utils::isImageUrlExtensionCheck(m_thumbnailUrl))
        return QStringLiteral("qrc:/ondrix/images/default_music_listing.svg");
    return Formatters::imagePathToURL(m_thumbnailUrl);
}

bool DropDetailsEditDropupModel::setStart(int year, int month, int day, int hour, int minute)
{
    const auto value = picked(year, month, day, hour, minute, firstStartDate(), lastStartDate());
    if (!value)
        return false;
    m_start = *value;
    Q_EMIT formChanged();
    return true;
}

bool DropDetailsEditDropupModel::setEnd(int year, int month, int day, int hour, int minute)
{
    const auto value = picked(year, month, day, hour, minute, firstEndDate(), lastEndDate());
    if (!value)
        return false;
    m_end = *value;
    Q_EMIT formChanged();
    return true;
}

// The first failing check wins, so the order decides which message is shown; the dates are
// compared only once both are valid.
QString DropDetailsEditDropupModel::check(const QString &name, const QString &description, const QDateTime &start,
                                          const QDateTime &end)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter drop name");
    if (description.trimmed().isEmpty())
        return QStringLiteral("Please enter drop description");
    if (!start.isValid())
        return QStringLiteral("Please enter start date");
    if (!end.isValid())
        return QStringLiteral("Please enter end date");
    if (start > end)
        return QStringLiteral("Start date cannot be higher than end date");
    // Equal moments get their own message: 10:00 to 10:00 stops here, while 10:00 to 10:01 on the
    // same day passes.
    if (start == end)
        return QStringLiteral("End date should be higher than start date");
    return {};
}

QVariant DropDetailsEditDropupModel::save(QObject *content, const QString &name, const QString &description,
                                          const QString &password)
{
    const QString problem = check(name, description, m_start, m_end);
    if (!problem.isEmpty()) {
        infoToast(QStringLiteral("Error"), problem, 3000);
        return {};
    }
    const QLocale c = QLocale::c();
    // A fresh record is built, so the one handed in through setDetails stays as it was.
    auto details = std::make_shared<drop_draft::DropDetails>();
    details->dropName = name.trimmed();
    details->dropDescription = description.trimmed();
    // The C locale and the same pattern as in setDetails let the text be read back; 5 March 2031,
    // 09:07 becomes 05-03-2031 09:07:00.
    details->startDateAndTime = c.toString(m_start, kStoredPattern);
    details->endDateAndTime = c.toString(m_end, kStoredPattern);
    details->dropIsPrivate = m_private;
    if (!m_thumbnailUrl.isEmpty())
        details->dropThumbnailUrl = m_thumbnailUrl;
    // Kept as typed, and only for a private drop.
    if (m_private && !password.trimmed().isEmpty())
        details->dropPrivateAccessPassword = password;
    const QVariant result = QVariant::fromValue(DropDetailsRecord(details));
    DropupActions::close(QPointer<DropupRoute>(DropupActions::routeOf(content)), result);
    return result;
}

void DropDetailsEditDropupModel::selectThumbnail() { selectThumbnailTask(); }

QCoro::Task<void> DropDetailsEditDropupModel::selectThumbnailTask()
{
    QPointer<DropDetailsEditDropupModel> self(this);
    const UploadData::FilePick pick =
        co_await UploadData::pickMediaWithSourceBottomSheet(dialogRequester(), FFTheme::of().secondaryBackground());
    // The sheet can go away while the picker is open, so the guarded pointer is tested before
    // members are used again.
    if (!self || !mounted() || pick.chosen == 0)
        co_return;
    // One file that fails the format check ends the whole pick, before the failure toast below is
    // considered.
    for (const SelectedFile &file : pick.files) {
        if (!UploadData::validateFileFormat(file))
            co_return;
    }
    if (pick.failed() || pick.files.isEmpty()) {
        errorToast(QStringLiteral("Error"), QStringLiteral("Failed to select file"));
        co_return;
    }
    const SelectedFile file = pick.files.first();
    m_uploading = true;
    Q_EMIT formChanged();
    const UploadOutcome out = co_await runUpload(UploadPlace::general(QStringLiteral("nft-visuals")), file);
    if (!self)
        co_return;
    // Reset whatever the outcome, so a failed upload ends the uploading state and leaves the
    // former thumbnail in place.
    m_uploading = false;
    if (out.kind == UploadOutcome::Kind::Uploaded && !out.fileUrl.isEmpty())
        m_thumbnailUrl = out.fileUrl;
    Q_EMIT formChanged();
}
