#pragma once
// The toast on screen: what the toast host view draws and when it goes.
// One toast at a time; SnackBarHelper decides when one is inserted or
// cleared, this object only holds it and runs its dismissal timer.
//
// A dismissed toast keeps its texts and colours (only `visible` turns false)
// so that the view can slide it out as it was.

#include "ff/ff_theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class ToastPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    // Grows with every toast inserted; the view restarts its entrance on a change.
    Q_PROPERTY(int toastId READ toastId NOTIFY toastChanged)
    Q_PROPERTY(QVariantMap kind READ kind NOTIFY toastChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY toastChanged)
    Q_PROPERTY(QString iconText READ iconText NOTIFY toastChanged)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY toastChanged)
    Q_PROPERTY(QString closeIconText READ closeIconText CONSTANT)
    Q_PROPERTY(QString closeIconFontFamily READ closeIconFontFamily CONSTANT)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY toastChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY toastChanged)
    Q_PROPERTY(QString title READ title NOTIFY toastChanged)
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    // The first line is the title, or the message when there is no title; the
    // second line (the message) shows only when both are given.
    Q_PROPERTY(QString firstLine READ firstLine NOTIFY toastChanged)
    Q_PROPERTY(bool hasSecondLine READ hasSecondLine NOTIFY toastChanged)
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY toastChanged)
    Q_PROPERTY(TextStyle firstLineStyle READ firstLineStyle NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle secondLineStyle READ secondLineStyle NOTIFY stylesChanged)
    Q_PROPERTY(int firstLineMaxLines READ firstLineMaxLines CONSTANT)
    Q_PROPERTY(int secondLineMaxLines READ secondLineMaxLines CONSTANT)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY toastChanged)
    Q_PROPERTY(int animationMs READ animationMs CONSTANT)
    // Geometry, re-read whenever the window size changes.
    Q_PROPERTY(bool alignRight READ alignRight NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double messageBoxWidth READ messageBoxWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cardMargin READ cardMargin CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)
    // The height of the bar of controls along the window's top (the shell's
    // header while it shows; 0 without one): the card comes to rest below it,
    // so the header's buttons stay in sight and in reach.
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)

public:
    static constexpr int kAnimationMs = 700;
    static constexpr int kFirstLineMaxLines = 2;
    static constexpr int kSecondLineMaxLines = 10;
    static constexpr double kCardMargin = 20;
    static constexpr double kLargeCardWidthFactor = 0.4;
    static constexpr double kMessageBoxWidthFactor = 0.6;
    // The least contrast of the lines against the card (WCAG AA for body text).
    static constexpr double kMinTextContrast = 4.5;

    static ToastPresenter &instance();
    static ToastPresenter *create(QQmlEngine *, QJSEngine *);

    // Every timer interval of toasts is multiplied by this factor (tests shorten them).
    static void setTimeScale(double factor);
    static double timeScale();

    // Puts a toast on screen at once, replacing the one shown.
    void show(const QVariantMap &kind, const std::optional<QString> &title,
              const std::optional<QString> &message, int durationMs);
    // Removes the toast on screen at once; nothing when none is shown.
    Q_INVOKABLE void dismiss();

    bool isVisible() const { return m_visible; }
    int toastId() const { return m_toastId; }
    QVariantMap kind() const { return m_kind; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QString iconText() const { return m_iconText; }
    QString iconFontFamily() const { return m_iconFontFamily; }
    QString closeIconText() const;
    QString closeIconFontFamily() const;
    bool hasTitle() const { return m_title.has_value(); }
    bool hasMessage() const { return m_message.has_value(); }
    QString title() const { return m_title.value_or(QString()); }
    QString message() const { return m_message.value_or(QString()); }
    QString firstLine() const;
    bool hasSecondLine() const { return hasTitle() && hasMessage(); }
    QString secondLine() const { return hasSecondLine() ? *m_message : QString(); }
    TextStyle firstLineStyle() const;
    TextStyle secondLineStyle() const;
    int firstLineMaxLines() const { return kFirstLineMaxLines; }
    int secondLineMaxLines() const { return kSecondLineMaxLines; }
    int durationMs() const { return m_durationMs; }
    // The slide, shortened with the other animations in tests.
    int animationMs() const;

    bool alignRight() const;
    double cardWidth() const;
    double messageBoxWidth() const;
    double cardMargin() const { return kCardMargin; }
    double cornerRadius() const { return 15; }
    double padding() const { return 16; }
    double gap() const { return 10; }
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);

    // The toast's lifetime from its insertion (entrance plus duration), before scaling.
    qint64 lifetimeMs() const;
    bool dismissTimerActive() const { return m_dismissTimer.isActive(); }
    // The interval the dismissal timer runs with (scaled).
    int dismissTimerInterval() const { return m_dismissTimer.interval(); }

Q_SIGNALS:
    void visibleChanged();
    void toastChanged();
    void stylesChanged();
    void layoutChanged();
    void topInsetChanged();

private:
    ToastPresenter();
    void setVisible(bool visible);
    TextStyle readableBodyStyle() const;

    bool m_visible = false;
    int m_toastId = 0;
    QVariantMap m_kind;
    QColor m_backgroundColor;
    QString m_iconText;
    QString m_iconFontFamily;
    std::optional<QString> m_title;
    std::optional<QString> m_message;
    int m_durationMs = 0;
    double m_topInset = 0;
    QTimer m_dismissTimer;
};
