/*
 * Reads and writes the notification part of the session's settings record for a settings page and
 * keeps no copy of it: values are looked up in UserSession on demand, and the record's change
 * signal is passed on as changed() so that bindings read again. Switch changes go straight to
 * save(), while typed thresholds wait in m_pending until m_timer fires. After an await the methods
 * check a QPointer and isDisposed() before touching members, because the page can close during the
 * request.
 */
#include "pages/settings/notification_settings_model.h"

#include "common/actions/settings/settings_actions.h"
#include "common/notifiers/user_session.h"
#include "common/utils/ui_timing.h"
#include "ff/nav/nav_request.h"

#include <QJsonObject>
#include <QPointer>

namespace {

const QString kSection = QStringLiteral("user_settings");

QJsonObject settings() { return UserSession::instance().settings().notifications; }

} // namespace

const QStringList &NotificationSettingsScreenContentModel::thresholdKeys()
{
    static const QStringList keys{QStringLiteral("notify_fan_threshold"), QStringLiteral("notify_play_threshold")};
    return keys;
}

NotificationSettingsScreenContentModel::NotificationSettingsScreenContentModel(QObject *parent) : FFModel(parent)
{
    connect(&UserSession::instance(), &UserSession::userSettingsChanged, this,
            &NotificationSettingsScreenContentModel::changed);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        // Emptying m_pending before save() means hasPendingEdit() is already false when changed()
        // goes out, and thresholdText() then reads the record.
        const auto [key, text] = *std::exchange(m_pending, std::nullopt);
        // The save holds the text in the record first, so the box is told
        // its own text, not the one before the edit.
        save(key, text);
        Q_EMIT changed();
    });
}

NotificationSettingsScreenContentModel::~NotificationSettingsScreenContentModel()
{
    dropPendingEdit();
}

void NotificationSettingsScreenContentModel::initState(QObject *)
{
    getUserSettings(true);
}

void NotificationSettingsScreenContentModel::disposeState()
{
    dropPendingEdit();
}

QString NotificationSettingsScreenContentModel::routeName() { return NavRequest::notificationSettings().routeName; }

bool NotificationSettingsScreenContentModel::hasSettings() const
{
    return UserSession::instance().settings().loaded;
}

bool NotificationSettingsScreenContentModel::switchValue(const QString &key) const
{
    return settings().value(key).toBool();
}

// A waiting edit wins over the record, so a refresh during the pause does not wipe what is being
// typed. A stored number loses its fraction, 12.7 giving "12", and a missing or null value gives
// an empty text.
QString NotificationSettingsScreenContentModel::thresholdText(const QString &key) const
{
    if (m_pending && m_pending->first == key)
        return m_pending->second;
    const QJsonValue value = settings().value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}

QCoro::Task<void> NotificationSettingsScreenContentModel::getUserSettings(bool showLoader)
{
    QPointer<NotificationSettingsScreenContentModel> self(this);
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    co_await SettingsActions::reloadUserSettings();
    // Without the loader there is no flag to clear, so the method ends here and new values reach
    // the page through userSettingsChanged.
    if (!self || self->isDisposed() || !showLoader)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

void NotificationSettingsScreenContentModel::setSwitch(const QString &key, bool on)
{
    // The task is not awaited: QCoro starts it at once and it runs on after the returned object is
    // dropped.
    save(key, on ? QStringLiteral("t") : QStringLiteral("f"));
}

QString NotificationSettingsScreenContentModel::editThreshold(const QString &key, const QString &text)
{
    // Every keystroke in either box restarts the one pause: a burst across
    // both boxes saves only the box typed last.
    m_pending = std::make_pair(key, text);
    m_timer.start(UiTiming::ms(kDebounceMs));
    return text;
}

bool NotificationSettingsScreenContentModel::hasPendingEdit(const QString &key) const
{
    return m_pending && m_pending->first == key;
}

void NotificationSettingsScreenContentModel::dropPendingEdit()
{
    // A threshold still waiting for its pause when the page closes is not saved.
    m_timer.stop();
    m_pending.reset();
}

QCoro::Task<void> NotificationSettingsScreenContentModel::save(QString key, QString value)
{
    QPointer<NotificationSettingsScreenContentModel> self(this);
    const bool isSwitch = value == QLatin1String("t") || value == QLatin1String("f");
    // The record gets the type the getters read back: "t" becomes true for switchValue(), while a
    // threshold such as "50" stays a string.
    const QJsonValue local = isSwitch ? QJsonValue(value == QLatin1String("t")) : QJsonValue(value);
    const ApiReply reply = co_await SettingsActions::saveRecordMember(kSection, key, local, key, value);
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success())
        reply.showErrorToast(5000);
    Q_EMIT changed();
}
