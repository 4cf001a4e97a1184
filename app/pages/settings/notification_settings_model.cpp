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

QString digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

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
}

NotificationSettingsScreenContentModel::~NotificationSettingsScreenContentModel()
{
    flushPendingEdits();
}

void NotificationSettingsScreenContentModel::initState(QObject *)
{
    getUserSettings(true);
}

void NotificationSettingsScreenContentModel::disposeState()
{
    flushPendingEdits();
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

QString NotificationSettingsScreenContentModel::thresholdText(const QString &key) const
{
    if (m_pending.contains(key))
        return m_pending.value(key);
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
    if (!self || self->isDisposed() || !showLoader)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

void NotificationSettingsScreenContentModel::setSwitch(const QString &key, bool on)
{
    save(key, on ? QStringLiteral("t") : QStringLiteral("f"));
}

QString NotificationSettingsScreenContentModel::editThreshold(const QString &key, const QString &text)
{
    const QString digits = digitsOnly(text);
    QTimer *&timer = m_timers[key];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, key] {
            if (!m_pending.contains(key))
                return;
            save(key, m_pending.take(key));
        });
    }
    m_pending.insert(key, digits);
    timer->start(UiTiming::ms(kDebounceMs));
    return digits;
}

bool NotificationSettingsScreenContentModel::hasPendingEdit(const QString &key) const
{
    return m_pending.contains(key);
}

void NotificationSettingsScreenContentModel::flushPendingEdits()
{
    for (QTimer *timer : std::as_const(m_timers))
        timer->stop();
    const QHash<QString, QString> pending = std::exchange(m_pending, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // The save runs on its own after the page has gone; its toast is dropped.
        SettingsActions::saveRecordMember(kSection, it.key(), it.value(), it.key(), it.value());
    }
}

QCoro::Task<void> NotificationSettingsScreenContentModel::save(QString key, QString value)
{
    QPointer<NotificationSettingsScreenContentModel> self(this);
    const bool isSwitch = value == QLatin1String("t") || value == QLatin1String("f");
    const QJsonValue local = isSwitch ? QJsonValue(value == QLatin1String("t")) : QJsonValue(value);
    const ApiReply reply = co_await SettingsActions::saveRecordMember(kSection, key, local, key, value);
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success())
        reply.showErrorToast(5000);
    Q_EMIT changed();
}
