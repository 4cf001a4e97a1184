#pragma once
// Small helpers every screen uses: lists of views with separators, the text of
// an optional controller, date and number texts and the narrow-width test.

#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class QQmlEngine;
class QJSEngine;

class TextEditingController;

// Operations on a list of views (or anything copyable); each returns a new list.
namespace ListDivideExt {

// The items with `separator` between each two neighbours.
template<typename T>
QList<T> divide(const QList<T> &items, const T &separator)
{
    QList<T> out;
    if (items.isEmpty())
        return out;
    out.reserve(items.size() * 2 - 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.append(items.at(i));
    }
    return out;
}

template<typename T>
QList<T> addToStart(const QList<T> &items, const T &first)
{
    QList<T> out;
    out.reserve(items.size() + 1);
    out.append(first);
    out.append(items);
    return out;
}

template<typename T>
QList<T> addToEnd(const QList<T> &items, const T &last)
{
    QList<T> out = items;
    out.append(last);
    return out;
}

template<typename T>
QList<T> around(const QList<T> &items, const T &edge)
{
    return addToEnd(addToStart(items, edge), edge);
}

template<typename T>
QList<std::pair<qsizetype, T>> enumerate(const QList<T> &items)
{
    QList<std::pair<qsizetype, T>> out;
    out.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        out.append({i, items.at(i)});
    return out;
}

} // namespace ListDivideExt

// The text of a controller that may not exist.
namespace FFTextEditingControllerExt {
QString text(const TextEditingController *controller);
// Replaces the text as typing over everything would; nothing without a controller.
void setText(TextEditingController *controller, const QString &text);
} // namespace FFTextEditingControllerExt

// `dateTime` in the date pattern `format` (or one of its named skeletons
// "yMMMd", "yMd", "jm", ...), English names; "relative" gives "just now",
// "5 minutes ago", ... up to 6 days, then the "yMd" form. No date gives "".
QString dateTimeFormat(const QString &format, const std::optional<QDateTime> &dateTime);
// `dateTime` in an ICU date pattern ("EEE MMM d, y HH:mm") or a named skeleton
// ("yMMMd" is "MMM d, y"), with English names; the fields are those of
// `dateTime` as it stands (no conversion to local time).
QString formatDateWithPattern(const QString &patternOrSkeleton, const QDateTime &dateTime);
// dateTimeFormat with an explicit "now" for the relative form.
QString dateTimeFormat(const QString &format, const std::optional<QDateTime> &dateTime,
                       const QDateTime &now);

// Grouped with ",", at most three decimals ("1,234,567.891"); "" for no number.
QString formatNumber(std::optional<double> value);

// `value` unless it is absent or empty.
QString valueOrDefault(const std::optional<QString> &value, const QString &defaultValue);
template<typename T>
T valueOrDefault(const std::optional<T> &value, const T &defaultValue)
{
    return value ? *value : defaultValue;
}

// Narrower than 479 logical pixels.
bool isMobileWidth(double windowWidth);
// The same for the application window's current width (WindowMetrics).
bool isMobileWidth();

// Something that wants to hear when its page is covered or uncovered.
class RouteAware {
public:
    virtual ~RouteAware() = default;
    virtual void didPush() {}
    virtual void didPopNext() {}
    virtual void didPop() {}
    virtual void didPushNext() {}
};

// Tells subscribers of a page when pages are pushed over it or popped off it.
// Only a navigator that reports its pushes and pops makes it deliver anything.
class RouteObserver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Subscribes to `route` (told didPush at once); a second subscription to
    // the same route is ignored.
    void subscribe(RouteAware *subscriber, QObject *route);
    // Removes the subscriber from every route.
    void unsubscribe(RouteAware *subscriber);
    bool isSubscribed(RouteAware *subscriber) const;

    // Reports of the navigator.
    void didPush(QObject *route, QObject *previousRoute);
    void didPop(QObject *route, QObject *previousRoute);

private:
    struct Entry {
        QPointer<QObject> route;
        QList<RouteAware *> subscribers;
    };
    QList<Entry> m_entries;
    QList<RouteAware *> subscribersOf(QObject *route) const;
};

// The one observer of the process.
RouteObserver &routeObserver();

// The same helpers for views.
class FFUtil : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // One instance for every engine of the process.
    static FFUtil &instance();
    static FFUtil *create(QQmlEngine *, QJSEngine *);
    // An invalid date gives "".
    Q_INVOKABLE QString dateTimeFormat(const QString &format, const QDateTime &dateTime) const;
    // undefined or null gives "".
    Q_INVOKABLE QString formatNumber(const QVariant &value) const;
    Q_INVOKABLE QString valueOrDefault(const QString &value, const QString &defaultValue) const;
    Q_INVOKABLE bool isMobileWidth() const { return ::isMobileWidth(); }
    // Calls `fn` once the current frame is drawn (FrameScheduler), unless
    // `guard` is gone by then; an error it throws is a warning.
    Q_INVOKABLE void afterFrame(QObject *guard, const QJSValue &fn) const;
    // Closes every open popup `scope` holds (menus, pickers, lists drawn in
    // the window's overlay), which would otherwise draw above a sheet opened
    // over it; gives how many were open.
    Q_INVOKABLE int closePopupsIn(QObject *scope) const;

private:
    FFUtil() = default;
};
