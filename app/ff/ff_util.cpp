/*
 * Turns dates and numbers into English text and passes page pushes and pops to subscribers. Date
 * text goes from dateTimeFormat to formatDateWithPattern, which swaps a named skeleton for its
 * pattern and hands each run of one letter to field(). RouteObserver keeps a list of routes with
 * their subscribers; subscribe() must come before the navigator's reports for these to reach
 * anyone. FFUtil wraps the free functions for QML. The locale, skeleton table, observer and FFUtil
 * object are made on first use and kept.
 */
#include "ff/ff_util.h"

#include "ff/frame_scheduler.h"
#include "ff/text_editing_controller.h"
#include "ff/window_metrics.h"

#include <QHash>
#include <QJSEngine>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace FFTextEditingControllerExt {

QString text(const TextEditingController *controller)
{
    return controller ? controller->text() : QString();
}

void setText(TextEditingController *controller, const QString &text)
{
    if (controller)
        controller->setText(text);
}

} // namespace FFTextEditingControllerExt

namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The en_US forms of the named skeletons.
const QHash<QString, QString> &skeletons()
{
    // Keys match only as whole strings: "H" alone becomes "HH" and shows nine o'clock as "09",
    // while "H:mm" is no key, is read as a pattern and starts with "9".
    static const QHash<QString, QString> table = {
        {QStringLiteral("d"), QStringLiteral("d")},
        {QStringLiteral("E"), QStringLiteral("EEE")},
        {QStringLiteral("EEEE"), QStringLiteral("EEEE")},
        {QStringLiteral("LLL"), QStringLiteral("LLL")},
        {QStringLiteral("LLLL"), QStringLiteral("LLLL")},
        {QStringLiteral("M"), QStringLiteral("L")},
        {QStringLiteral("Md"), QStringLiteral("M/d")},
        {QStringLiteral("MEd"), QStringLiteral("EEE, M/d")},
        {QStringLiteral("MMM"), QStringLiteral("LLL")},
        {QStringLiteral("MMMd"), QStringLiteral("MMM d")},
        {QStringLiteral("MMMEd"), QStringLiteral("EEE, MMM d")},
        {QStringLiteral("MMMM"), QStringLiteral("LLLL")},
        {QStringLiteral("MMMMd"), QStringLiteral("MMMM d")},
        {QStringLiteral("MMMMEEEEd"), QStringLiteral("EEEE, MMMM d")},
        {QStringLiteral("y"), QStringLiteral("y")},
        {QStringLiteral("yM"), QStringLiteral("M/y")},
        {QStringLiteral("yMd"), QStringLiteral("M/d/y")},
        {QStringLiteral("yMEd"), QStringLiteral("EEE, M/d/y")},
        {QStringLiteral("yMMM"), QStringLiteral("MMM y")},
        {QStringLiteral("yMMMd"), QStringLiteral("MMM d, y")},
        {QStringLiteral("yMMMEd"), QStringLiteral("EEE, MMM d, y")},
        {QStringLiteral("yMMMM"), QStringLiteral("MMMM y")},
        {QStringLiteral("yMMMMd"), QStringLiteral("MMMM d, y")},
        {QStringLiteral("yMMMMEEEEd"), QStringLiteral("EEEE, MMMM d, y")},
        {QStringLiteral("H"), QStringLiteral("HH")},
        {QStringLiteral("Hm"), QStringLiteral("HH:mm")},
        {QStringLiteral("Hms"), QStringLiteral("HH:mm:ss")},
        {QStringLiteral("j"), QStringLiteral("h a")},
        {QStringLiteral("jm"), QStringLiteral("h:mm a")},
        {QStringLiteral("jms"), QStringLiteral("h:mm:ss a")},
        {QStringLiteral("m"), QStringLiteral("m")},
        {QStringLiteral("ms"), QStringLiteral("mm:ss")},
        {QStringLiteral("s"), QStringLiteral("s")},
    };
    return table;
}

// Zeros go between the sign and the digits, so -5 at width 2 is "-05".
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(std::llabs(value)).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// `count` is the length of the letter's run: for numbers the least number of digits, for months
// and weekdays the choice between short, long and narrow names.
QString field(QChar letter, int count, const QDateTime &dt)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    switch (letter.unicode()) {
    case 'G':
        return date.year() > 0 ? QStringLiteral("AD") : QStringLiteral("BC");
    case 'y':
        // Two letters cut the year to its last two digits: 2005 gives 5, padded to "05". Other
        // counts keep it whole.
        if (count == 2)
            return padded(date.year() % 100, 2);
        return padded(date.year(), count);
    case 'M':
    case 'L':
        if (count >= 5)
            return english().monthName(date.month(), QLocale::NarrowFormat);
        if (count == 4)
            return english().monthName(date.month(), QLocale::LongFormat);
        if (count == 3)
            return english().monthName(date.month(), QLocale::ShortFormat);
        return padded(date.month(), count);
    case 'd':
        return padded(date.day(), count);
    case 'D':
        return padded(date.dayOfYear(), count);
    case 'E':
        if (count >= 5)
            return english().dayName(date.dayOfWeek(), QLocale::NarrowFormat);
        if (count == 4)
            return english().dayName(date.dayOfWeek(), QLocale::LongFormat);
        return english().dayName(date.dayOfWeek(), QLocale::ShortFormat);
    case 'a':
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    case 'h': {
        const int h = time.hour() % 12;
        return padded(h == 0 ? 12 : h, count);
    }
    case 'H':
        return padded(time.hour(), count);
    case 'k':
        return padded(time.hour() == 0 ? 24 : time.hour(), count);
    case 'K':
        return padded(time.hour() % 12, count);
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'S':
        // Fractional seconds, as many digits as letters.
        return padded(time.msec(), 3).leftJustified(count, QLatin1Char('0')).left(count);
    case 'Z': {
        // The sign comes from the offset and the parts from its absolute value: -12600 seconds is
        // 210 minutes, so "-0330".
        const int offset = dt.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        return (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(minutes / 60, 2)
            + padded(minutes % 60, 2);
    }
    default:
        return QString(count, letter);
    }
}

QString plural(qint64 n, const char *unit)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) + (n == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" ago");
}

} // namespace

// One pass over the pattern: quoted text and characters other than ASCII letters are copied, runs
// of a letter become fields. For 5 March 2024, "yMMMd" becomes "MMM d, y" and then "Mar 5, 2024".
QString formatDateWithPattern(const QString &patternOrSkeleton, const QDateTime &dateTime)
{
    const QString pattern = skeletons().value(patternOrSkeleton, patternOrSkeleton);
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // '' is a quote; 'text' is literal.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            // Copies up to the closing quote, a doubled quote inside giving one: "h 'o''clock'" at
            // 15:00 is "3 o'clock".
            qsizetype j = i + 1;
            while (j < pattern.size()) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += pattern.at(j);
                ++j;
            }
            // With no closing quote, j has reached the end and i lands one past it, so the outer
            // loop must test with < and not with !=.
            i = j + 1;
            continue;
        }
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            out += field(c, int(j - i), dateTime);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString dateTimeFormat(const QString &format, const std::optional<QDateTime> &dateTime)
{
    return dateTimeFormat(format, dateTime, QDateTime::currentDateTime());
}

// Each unit is cut down, not rounded: 5400 seconds are 90 minutes, then 1 hour, so "1 hour ago". A
// date after `now` gives a negative count and falls under "just now".
QString dateTimeFormat(const QString &format, const std::optional<QDateTime> &dateTime, const QDateTime &now)
{
    if (!dateTime || !dateTime->isValid())
        return QString();
    if (format != QLatin1String("relative"))
        return formatDateWithPattern(format, *dateTime);

    const qint64 seconds = (now.toMSecsSinceEpoch() - dateTime->toMSecsSinceEpoch()) / 1000;
    if (seconds < 60)
        return QStringLiteral("just now");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return plural(minutes, "minute");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return plural(hours, "hour");
    const qint64 days = hours / 24;
    if (days < 7)
        return plural(days, "day");
    return formatDateWithPattern(QStringLiteral("yMd"), *dateTime);
}

// Formats with three decimals, then trims: 1234.5 is "1,234.500" and ends as "1,234.5", 2 is
// "2.000" and ends as "2". NaN and the infinities are answered first, as they have no digits to
// trim.
QString formatNumber(std::optional<double> value)
{
    if (!value)
        return QString();
    const double v = *value;
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    QString text = english().toString(v, 'f', 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.isEmpty() ? QString::number(v) : text;
}

QString valueOrDefault(const std::optional<QString> &value, const QString &defaultValue)
{
    return value && !value->isEmpty() ? *value : defaultValue;
}

bool isMobileWidth(double windowWidth)
{
    return windowWidth < 479.0;
}

bool isMobileWidth()
{
    return isMobileWidth(WindowMetrics::instance().windowSize().width());
}

// A route has one entry however many subscribe to it. Subscribers are kept as plain pointers that
// nothing here clears, so each must unsubscribe before it is destroyed; routes are QPointers and
// go null by themselves.
void RouteObserver::subscribe(RouteAware *subscriber, QObject *route)
{
    if (!subscriber || !route)
        return;
    for (Entry &e : m_entries) {
        if (e.route == route) {
            if (e.subscribers.contains(subscriber))
                return;
            e.subscribers.append(subscriber);
            // The subscriber is in the list before it is told, so isSubscribed() holds inside
            // didPush(). The return must follow at once: didPush() may subscribe or unsubscribe,
            // which can move the entries under `e`.
            subscriber->didPush();
            return;
        }
    }
    m_entries.append(Entry{route, {subscriber}});
    subscriber->didPush();
}

void RouteObserver::unsubscribe(RouteAware *subscriber)
{
    for (Entry &e : m_entries)
        e.subscribers.removeAll(subscriber);
    // Also drops the entries of destroyed routes, whoever subscribed to them; entries are removed
    // nowhere else.
    m_entries.removeIf([](const Entry &e) { return e.route.isNull() || e.subscribers.isEmpty(); });
}

bool RouteObserver::isSubscribed(RouteAware *subscriber) const
{
    for (const Entry &e : m_entries) {
        if (!e.route.isNull() && e.subscribers.contains(subscriber))
            return true;
    }
    return false;
}

QList<RouteAware *> RouteObserver::subscribersOf(QObject *route) const
{
    // The QPointer of a destroyed route equals null, so a null argument would otherwise match a
    // dead entry.
    if (!route)
        return {};
    for (const Entry &e : m_entries) {
        if (e.route == route)
            return e.subscribers;
    }
    return {};
}

// Only subscribers of the covered page are told; those of the new page had their didPush from
// subscribe().
void RouteObserver::didPush(QObject *route, QObject *previousRoute)
{
    Q_UNUSED(route);
    // Copies: a subscriber may unsubscribe while it is told.
    for (RouteAware *s : subscribersOf(previousRoute))
        s->didPushNext();
}

// The page that leaves is told before the one it uncovers. The second list is taken after the
// first round, so it reflects subscriptions changed there.
void RouteObserver::didPop(QObject *route, QObject *previousRoute)
{
    for (RouteAware *s : subscribersOf(route))
        s->didPop();
    for (RouteAware *s : subscribersOf(previousRoute))
        s->didPopNext();
}

RouteObserver &routeObserver()
{
    static RouteObserver *observer = new RouteObserver;
    return *observer;
}

// Anything but a function is dropped silently. The value is captured by copy, as the call comes
// after this method has returned.
void FFUtil::afterFrame(QObject *guard, const QJSValue &fn) const
{
    if (!fn.isCallable())
        return;
    FrameScheduler::afterFrame([fn]() mutable {
        const QJSValue result = fn.call();
        if (result.isError())
            qWarning("%s", qPrintable(result.toString()));
    }, guard);
}

QString FFUtil::dateTimeFormat(const QString &format, const QDateTime &dateTime) const
{
    return ::dateTimeFormat(format, dateTime.isValid() ? std::optional<QDateTime>(dateTime) : std::nullopt);
}

QString FFUtil::formatNumber(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? ::formatNumber(v) : QString();
}

QString FFUtil::valueOrDefault(const QString &value, const QString &defaultValue) const
{
    return ::valueOrDefault(std::optional<QString>(value), defaultValue);
}

FFUtil &FFUtil::instance()
{
    static FFUtil *s = new FFUtil;
    return *s;
}

FFUtil *FFUtil::create(QQmlEngine *, QJSEngine *)
{
    FFUtil *s = &instance();
    // Each engine gets the same object, so none may own it; one that did would delete it while
    // others still use it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

// Searches the whole tree of QObject children, which follows ownership and not the visual parents.
// Type, property and method are reached by name, so no private Qt header is needed.
int FFUtil::closePopupsIn(QObject *scope) const
{
    if (!scope)
        return 0;
    int closed = 0;
    const QList<QObject *> children = scope->findChildren<QObject *>();
    for (QObject *child : children) {
        if (!child->inherits("QQuickPopup") || !child->property("opened").toBool())
            continue;
        QMetaObject::invokeMethod(child, "close");
        ++closed;
    }
    return closed;
}
