#pragma once
// The bookkeeping of the page frame that every screen returns as its outermost
// view (CustomPageScaffold.qml): which page is on screen, and hiding the
// floating player of narrow windows while a page that asks for it is open.
//
// Every change it makes, to its own flags or to shared state, happens after
// the current frame and only while the frame still exists, so that no watcher
// of the application or player state is told anything during a build.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class CustomPageScaffoldState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The frame's element; the frame counts as a page only once it has one.
    Q_PROPERTY(QObject *page READ page WRITE setPage NOTIFY configurationChanged)
    // What Navigation.currentPage reads while this frame is the page on screen.
    Q_PROPERTY(QString navigationKey READ navigationKey CONSTANT)
    // The page's own key; a rebuild with another key marks the frame as about to go.
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY configurationChanged)
    // Kept with the frame, not read by it.
    Q_PROPERTY(QString pageName READ pageName WRITE setPageName NOTIFY configurationChanged)
    Q_PROPERTY(bool showBottomNavigationBar READ showBottomNavigationBar WRITE setShowBottomNavigationBar
                   NOTIFY configurationChanged)
    // Hide the floating player of narrow windows while this page is open.
    Q_PROPERTY(bool dismissBottomPlayer READ dismissBottomPlayer WRITE setDismissBottomPlayer
                   NOTIFY configurationChanged)

    Q_PROPERTY(bool isVisible READ isVisible NOTIFY stateChanged)
    Q_PROPERTY(bool bottomPlayerDismissalApplied READ bottomPlayerDismissalApplied NOTIFY stateChanged)
    Q_PROPERTY(bool aboutToBeDisposed READ aboutToBeDisposed NOTIFY stateChanged)

public:
    explicit CustomPageScaffoldState(QObject *parent = nullptr);
    // The end of the frame: gives the floating player back when this page hid it.
    ~CustomPageScaffoldState() override;

    QObject *page() const { return m_page; }
    QString navigationKey() const { return m_navigationKey; }
    void setPage(QObject *page);
    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString &key);
    QString pageName() const { return m_pageName; }
    void setPageName(const QString &name);
    bool showBottomNavigationBar() const { return m_showBottomNavigationBar; }
    void setShowBottomNavigationBar(bool value);
    bool dismissBottomPlayer() const { return m_dismissBottomPlayer; }
    void setDismissBottomPlayer(bool value);

    bool isVisible() const { return m_isVisible; }
    bool bottomPlayerDismissalApplied() const { return m_bottomPlayerDismissalApplied; }
    bool aboutToBeDisposed() const { return m_aboutToBeDisposed; }

    // The visible fraction of the frame's area (0 to 1), as the detector reports it.
    Q_INVOKABLE void reportVisibility(double visibleFraction);

    // The start of the frame (a view calls it when it is complete; C++ callers
    // call it after setting the parameters).
    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void configurationChanged();
    void stateChanged();

private:
    void setStateAfterFrame(std::function<void()> change);
    void schedulePageContextUpdate();
    void checkBottomPlayer();
    void applyBottomPlayerDismissal();
    void rebuilt(const QString &oldKey);

    QPointer<QObject> m_page;
    QString m_navigationKey;
    QString m_pageKey;
    QString m_pageName;
    bool m_showBottomNavigationBar = true;
    void giveBottomPlayerBack();
    bool m_dismissBottomPlayer = false;
    // This page hid the player itself (not found hidden).
    bool m_hidBottomPlayer = false;

    bool m_isVisible = false;
    bool m_bottomPlayerDismissalApplied = false;
    bool m_aboutToBeDisposed = false;
    bool m_started = false;
};
