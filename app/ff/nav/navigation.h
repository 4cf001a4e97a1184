#pragma once
// Requests from C++ to the views, by name. C++ holds no view item: a view
// declares a NavigationTarget with a name; C++ asks that name ("scroll to the
// top") and the view that owns the item acts. The same targets tell C++ which
// frames are up (the root page stack, the toast host), and the page frame on
// screen reports itself by its key.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class NavigationTarget;

class Navigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentPage READ currentPage NOTIFY currentPageChanged)

public:
    // The frames C++ asks about.
    static inline const QString kRootNavigator = QStringLiteral("rootNavigator");
    static inline const QString kToastHost = QStringLiteral("toastHost");

    static Navigation &instance();
    static Navigation *create(QQmlEngine *, QJSEngine *);

    // Some view has a target of this name.
    Q_INVOKABLE bool isShown(const QString &name) const;
    // Asks every target of `name` to scroll its view to the top; false, with
    // a warning, when no view of that name is up.
    Q_INVOKABLE bool scrollToTop(const QString &name);

    // The key of the page frame on screen; empty when none is.
    QString currentPage() const { return m_currentPage; }
    // The page frame `key` is the one on screen now.
    Q_INVOKABLE void setCurrentPage(const QString &key);
    // The page frame `key` is gone: no page is on screen if it was that one.
    Q_INVOKABLE void leavePage(const QString &key);

Q_SIGNALS:
    // A target of `name` came or went.
    void shownChanged(const QString &name);
    void currentPageChanged();

private:
    friend class NavigationTarget;
    Navigation() = default;
    QList<NavigationTarget *> targets(const QString &name) const;
    void attach(NavigationTarget *target);
    void detach(NavigationTarget *target, const QString &name);

    QList<NavigationTarget *> m_targets;
    QString m_currentPage;
};

// Declared inside a view; the view counts as shown under `name` while the
// target lives, and receives the requests made of that name.
class NavigationTarget : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit NavigationTarget(QObject *parent = nullptr);
    // Up at once under `name` (for C++ owners of a frame).
    explicit NavigationTarget(const QString &name, QObject *parent = nullptr);
    ~NavigationTarget() override;

    QString name() const { return m_name; }
    void setName(const QString &name);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void nameChanged();
    void scrollToTopRequested();

private:
    QString m_name;
    bool m_complete = false;
    bool m_attached = false;
};
