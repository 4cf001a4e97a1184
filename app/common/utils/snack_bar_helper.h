#pragma once
// Toasts: every message the application gives the user. SnackBarType names
// the four kinds, SnackBarHelper shows and clears them. One toast at a time;
// the toast host view draws the one that ToastPresenter holds.
//
//   SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), "Oops", reply.value("message"), 5000);
//
// From views: SnackBarHelper.showTemplatedSnackbar(SnackBarType.typeError, "Oops", message, 5000).

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class SnackBarType {
public:
    SnackBarType() = delete;

    // Each read makes a new map with exactly "icon" (an Ionicons glyph:
    // {"fontFamily": "Ionicons", "codePoint": n}) and "backgroundColor".
    static QVariantMap typeInfo();
    static QVariantMap typeSuccess();
    static QVariantMap typeError();
    static QVariantMap typeGreen();
};

class SnackBarHelper {
public:
    SnackBarHelper() = delete;

    // Shows one toast with `kind` (one of the SnackBarType maps), a title and a
    // message (each absent when null; anything else is shown in its ordinary
    // text form) for `durationMs` milliseconds. Dropped, silently, while no
    // root navigator is registered in AppState, at the call or after the frame.
    static void showTemplatedSnackbar(const QVariantMap &kind, const QVariant &title,
                                      const QVariant &message, int durationMs);
    // The three toasts the sheets and pages show: an input check or notice
    // under its own title, a result under "Success", a failure under "Oops".
    static void showInfo(const QVariant &title, const QVariant &message, int durationMs = 3000);
    static void showSuccess(const QVariant &message, int durationMs = 3000);
    static void showError(const QVariant &message, int durationMs = 5000);
    // Removes every toast at the end of the current frame.
    static void clearSnackbars();

    // The text a title or message is shown as; no value for null or absent.
    static std::optional<QString> toastText(const QVariant &value);
};

// The same two classes for views.
class SnackBarTypeQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SnackBarType)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap typeInfo READ typeInfo CONSTANT)
    Q_PROPERTY(QVariantMap typeSuccess READ typeSuccess CONSTANT)
    Q_PROPERTY(QVariantMap typeError READ typeError CONSTANT)
    Q_PROPERTY(QVariantMap typeGreen READ typeGreen CONSTANT)
public:
    // One instance for every engine of the process.
    static SnackBarTypeQml &instance();
    static SnackBarTypeQml *create(QQmlEngine *, QJSEngine *);
    QVariantMap typeInfo() const { return SnackBarType::typeInfo(); }
    QVariantMap typeSuccess() const { return SnackBarType::typeSuccess(); }
    QVariantMap typeError() const { return SnackBarType::typeError(); }
    QVariantMap typeGreen() const { return SnackBarType::typeGreen(); }

private:
    SnackBarTypeQml() = default;
};

class SnackBarHelperQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SnackBarHelper)
    QML_SINGLETON
public:
    // One instance for every engine of the process.
    static SnackBarHelperQml &instance();
    static SnackBarHelperQml *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void showTemplatedSnackbar(const QVariant &kind, const QVariant &title,
                                           const QVariant &message, int durationMs) const;
    Q_INVOKABLE void clearSnackbars() const { SnackBarHelper::clearSnackbars(); }

private:
    SnackBarHelperQml() = default;
};
