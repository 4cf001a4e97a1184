/*
 * Backs the header of a drop page with two timer-driven models and two coroutine actions. A drop
 * assigned from QML is turned into local dates and flags; while minting is unfinished, or once the
 * sale window ends, the models call the shared page handle, and the reloaded drop is expected back
 * through setDrop. The sign-up and password actions run as tasks that can outlive the view, sheet
 * or page that started them, so they hold guarded pointers and test them after each wait.
 */
#include "components/nfts/view_drop/drop_header_models.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/frame_scheduler.h"

#include <QLocale>

namespace DropDates {

std::optional<QDateTime> local(const std::optional<QDateTime> &utc)
{
    return utc ? std::optional<QDateTime>(Formatters::convertUTCDateTimeToLocal(*utc)) : std::nullopt;
}

QString display(const std::optional<QDateTime> &local)
{
    if (!local)
        return QString();
    // The C locale keeps month names in English whatever the system language is, for example "Mar
    // 05 2024 18:30:00".
    return QLocale::c().toString(local->toLocalTime(), QStringLiteral("MMM dd yyyy HH:mm:ss"));
}

} // namespace DropDates

// ---- details block ----

DropDetailsModel::DropDetailsModel(QObject *parent) : FFModel(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &DropDetailsModel::tick);
}

void DropDetailsModel::setDrop(const Drop &drop)
{
    if (drop == m_drop)
        return;
    m_drop = drop;
    // Must run before the signal, because started and showNotification are announced by
    // dropChanged and would otherwise be read with the previous drop's state.
    checkDropStatus();
    Q_EMIT dropChanged();
}

void DropDetailsModel::setHandle(DropPageHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    Q_EMIT handleChanged();
}

QString DropDetailsModel::defaultImage() const
{
    // Trimming serves only the blank test; a usable value is returned with its spaces intact.
    return m_drop.defaultImage.trimmed().isEmpty() ? QString() : m_drop.defaultImage;
}

void DropDetailsModel::initState(QObject *)
{
    // Checked again here because the start may have passed since the drop was set.
    checkDropStatus();
    if (!mintProcessed()) {
        m_timer.start(UiTiming::ms(kMintRefreshMs));
        Q_EMIT timerChanged();
    }
}

void DropDetailsModel::disposeState()
{
    m_timer.stop();
}

void DropDetailsModel::checkDropStatus()
{
    const std::optional<QDateTime> start = DropDates::local(m_drop.availableFrom);
    // A drop without a start date counts as not started here, unlike in the countdown, where a
    // missing start counts as passed.
    m_started = start && *start < QDateTime::currentDateTime();
}

void DropDetailsModel::tick()
{
    // Polling ends one tick after a refresh has delivered a processed drop, since setDrop itself
    // leaves the timer alone.
    if (mintProcessed()) {
        m_timer.stop();
        Q_EMIT timerChanged();
        return;
    }
    // A tick while an earlier load runs makes one refresh once it is done.
    if (m_handle)
        m_handle->refreshDrop();
}

// ---- countdown ----

DropTimeLeftModel::DropTimeLeftModel(QObject *parent) : FFModel(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { updateCountdown(QDateTime::currentDateTime()); });
}

void DropTimeLeftModel::setDrop(const Drop &drop)
{
    if (drop == m_drop)
        return;
    m_drop = drop;
    // The dates and the active-sales flag are read once, from the first drop.
    if (!m_datesRead && m_drop != Drop())
        readDates();
    Q_EMIT dropChanged();
}

void DropTimeLeftModel::setHandle(DropPageHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    Q_EMIT dropChanged();
}

void DropTimeLeftModel::readDates()
{
    m_datesRead = true;
    m_start = DropDates::local(m_drop.availableFrom);
    m_end = DropDates::local(m_drop.availableTo);
    // A live drop never reports active sales, whatever its own flag says; a missing flag counts as
    // false.
    m_hasActiveSales = m_drop.isLive.value_or(false) ? false : m_drop.hasActiveSales.value_or(false);
    Q_EMIT countdownChanged();
}

void DropTimeLeftModel::initState(QObject *)
{
    if (!m_datesRead)
        readDates();
    // The callback runs after the frame, when the model may be deleted or disposed; starting the
    // timer then would undo the stop in disposeState.
    QPointer<DropTimeLeftModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self || self->isDisposed())
            return;
        self->m_timer.start(UiTiming::ms(kTickMs));
        // Fills in the digits at once rather than a full tick later.
        self->updateCountdown(QDateTime::currentDateTime());
    }, this);
}

QStringList DropTimeLeftModel::headings() const
{
    QStringList texts;
    if (!m_countdownOver)
        texts.append(m_hasStarted ? QStringLiteral("TIME LEFT") : QStringLiteral("TIME TO START"));
    if (m_hasActiveSales)
        texts.append(QStringLiteral("COLLECTIBLES FOR SALE"));
    return texts;
}

QString DropTimeLeftModel::badgeText() const
{
    // The end is tested first because m_hasStarted stays true after it.
    if (m_hasEnded)
        return m_hasActiveSales ? QStringLiteral("SALE") : QStringLiteral("DROP IS OVER");
    return m_hasStarted ? QStringLiteral("LIVE DROP") : QStringLiteral("DROP NOT STARTED");
}

void DropTimeLeftModel::updateCountdown(const QDateTime &now)
{
    if (m_countdownOver)
        return;
    // A start that cannot be read counts as passed; an end that cannot be
    // read never passes (no refresh loop on a malformed date).
    if (!m_hasStarted && (!m_start || *m_start < now))
        m_hasStarted = true;
    // Recomputed on every step, so the tick that passes the start already counts towards the end.
    const std::optional<QDateTime> target = m_hasStarted ? m_end : m_start;
    // With no end date the timer keeps running and the digits keep their last values.
    if (!target) {
        Q_EMIT countdownChanged();
        return;
    }
    const qint64 remainingMs = now.msecsTo(*target);
    // Only the end can give a negative value, as a start before now has already switched the
    // target. Exactly 0 still counts as running and shows zeros.
    if (remainingMs < 0) {
        // The flags are set and the timer stopped before the refresh, so later steps return early
        // and the page is reloaded only once.
        m_countdownOver = true;
        m_hasEnded = true;
        m_timer.stop();
        Q_EMIT countdownChanged();
        if (m_handle)
            m_handle->refreshDrop();
        return;
    }
    // Each unit is the whole total less what the larger unit covers. 93784000 ms gives 93784 s,
    // 1563 min, 26 h and 1 day, shown as 1, 26 - 24 = 2, 1563 - 1560 = 3 and 93784 - 93780 = 4.
    const qint64 totalSeconds = remainingMs / 1000;
    const qint64 totalMinutes = totalSeconds / 60;
    const qint64 totalHours = totalMinutes / 60;
    const qint64 days = totalHours / 24;
    m_days = QString::number(days);
    m_hours = QString::number(totalHours - 24 * days);
    m_minutes = QString::number(totalMinutes - 60 * totalHours);
    m_seconds = QString::number(totalSeconds - 60 * totalMinutes);
    Q_EMIT countdownChanged();
}

// ---- start notice ----

QCoro::Task<void> DropNotificationModel::signUpForDropNotification(QPointer<QObject> view, Drop drop)
{
    const ApiMap form{{QStringLiteral("drop"), drop.dropId},
                      {QStringLiteral("email"), QString()}};
    const ApiReply reply(co_await APIService::postRequest(NFTEndpoints::signUpForDropNotification(), true, form));
    // The view may have closed during the request; the sign-up has still been sent, only its toast
    // is dropped.
    if (!view)
        co_return;
    // The toast says what the platform said: a refusal is an error toast.
    if (reply.success())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Message"),
                                              reply.message(), 3000);
    else
        reply.showErrorToast(5000);
}

QCoro::QmlTask DropNotificationModel::signUp(QObject *view, const Drop &drop)
{
    return signUpForDropNotification(QPointer<QObject>(view), drop);
}

void DropNotificationModel::openPasswordSheet(QObject *view, const Drop &drop, DropPageHandle *handle)
{
    // The sheet receives the handle itself under the name refreshDrop, not a function.
    const QVariantMap properties{{QStringLiteral("drop"), QVariant::fromValue(drop)},
                                 {QStringLiteral("refreshDrop"), QVariant::fromValue(handle)}};
    DropupUtils::showDropup(DropupWidget::named(DropPrivateAccessPasswordDropupModel::view(), properties), view,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

// ---- password sheet ----

QCoro::Task<bool> DropPrivateAccessPasswordDropupModel::getPrivateAccessToDrop(QPointer<DropupRoute> sheet,
                                                                               QPointer<DropPageHandle> handle,
                                                                               QString dropId, QString password)
{
    // Returns before anything is stored, so an empty entry leaves an earlier saved password in
    // place and the sheet open.
    if (password.isEmpty()) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                                  QStringLiteral("Please enter private access password"), 3000);
        co_return false;
    }
    // Kept as typed, right or wrong: the platform's access status decides
    // what the page shows once it has loaded again.
    co_await Utils::storeDropPrivateAccessPassword(dropId, password);
    // Runs after the save has been awaited, so the reload can use the new password. Handle and
    // sheet are tested separately because either may have gone meanwhile.
    if (handle)
        handle->refreshDrop();
    if (DropupActions::isOpen(sheet))
        DropupActions::close(sheet);
    co_return true;
}

QCoro::QmlTask DropPrivateAccessPasswordDropupModel::getAccess(QObject *content, DropPageHandle *handle,
                                                               const Drop &drop, const QString &password)
{
    // The id and password are copied into the task, since the references from QML need not last
    // until it resumes.
    return getPrivateAccessToDrop(QPointer<DropupRoute>(DropupActions::routeOf(content)),
                                  QPointer<DropPageHandle>(handle), drop.dropId, password);
}
