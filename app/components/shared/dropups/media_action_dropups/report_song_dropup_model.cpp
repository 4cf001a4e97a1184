/*
 * Collects a reason and details for a song and posts them as a report. chooseReason() turns the
 * label from the drop-down into an entry of reasons(), and reportSong() checks that entry and the
 * text before it sends anything. The song's listing must be set first, because both the title and
 * the posted id are read from its entity. The request is awaited, so the sheet or the model may be
 * gone when the answer arrives.
 */
#include "components/shared/dropups/media_action_dropups/report_song_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QPointer>

using namespace MediaSheet;

ReportSongDropupModel::ReportSongDropupModel(QObject *parent)
    : FFModel(parent), m_reason(new FormFieldController(this)), m_details(new TextEditingController(this))
{
}

const QList<ReportSongDropupModel::Reason> &ReportSongDropupModel::reasons()
{
    static const QList<Reason> list{
        {QStringLiteral("copyright"), QStringLiteral("Copyright Violation"), false},
        {QStringLiteral("inappropriate"), QStringLiteral("Inappropriate Content"), false},
        {QStringLiteral("spam"), QStringLiteral("Spam"), false},
        {QStringLiteral("other"), QStringLiteral("Other"), true},
    };
    return list;
}

QString ReportSongDropupModel::view() { return QStringLiteral("ReportSongDropupWidget"); }

DropupWidget ReportSongDropupModel::widget(const QJsonObject &songListing)
{
    return DropupWidget::named(view(), {{QStringLiteral("song"), songListing.toVariantMap()}});
}

void ReportSongDropupModel::setSong(const QVariant &song)
{
    m_song = toObject(song);
    Q_EMIT songChanged();
}

QString ReportSongDropupModel::title() const
{
    return QStringLiteral("Report ") + text(entityOf(m_song), QStringLiteral("title"));
}

QStringList ReportSongDropupModel::reasonLabels() const
{
    QStringList labels;
    for (const Reason &reason : reasons())
        labels.append(reason.label);
    return labels;
}

void ReportSongDropupModel::chooseReason(const QString &label)
{
    // Writes to the controller only when the label differs, so a label it already holds isn't set
    // a second time.
    if (m_reason->value().toString() != label)
        m_reason->setValue(label);
    // Cleared before the search, so a label that matches no entry leaves no reason chosen and
    // reportSong() refuses to send.
    m_selected.reset();
    for (const Reason &reason : reasons()) {
        if (reason.label == label) {
            m_selected = reason;
            break;
        }
    }
    Q_EMIT reasonChanged();
}

QCoro::QmlTask ReportSongDropupModel::reportSongTask()
{
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda.
    return [](QPointer<ReportSongDropupModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->reportSong();
    }(this);
}

QCoro::Task<bool> ReportSongDropupModel::reportSong()
{
    if (!m_selected) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("Please select a reason"));
        co_return false;
    }
    const QString details = m_details->text().trimmed();
    // With "Other", details of "   " trim to "" and are refused; with "Spam" the same text is sent
    // as "".
    if (m_selected->detailsRequired && details.isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("Please provide additional details about your report"));
        co_return false;
    }
    QPointer<ReportSongDropupModel> self(this);
    QPointer<DropupRoute> route(DropupActions::routeOf(FFModel::view()));
    // Remembered before the request, because the route pointer turns null when the route is
    // destroyed. Without it, a sheet that has gone would look like a view that never stood in one.
    const bool inSheet = route != nullptr;
    auto shown = [&] { return self && !self->isDisposed() && (!inSheet || DropupActions::isOpen(route)); };

    ApiMap fields{
        {QStringLiteral("song_id"), ApiValue(entityOf(m_song).value(QLatin1String("id")))},
        {QStringLiteral("report_type"), m_selected->key},
        {QStringLiteral("report_text"), details},
    };
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::reportSong(), true, std::move(fields)));
    if (!reply.success()) {
        if (shown())
            reply.showErrorToast(5000);
        co_return false;
    }
    if (shown())
        SnackBarHelper::showSuccess(reply.message(), 5000);
    // Uses the local route and a static result, so it doesn't touch the model, which may have been
    // destroyed during the request.
    DropupActions::close(route, refreshResult());
    co_return true;
}
