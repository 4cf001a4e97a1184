/*
 * Keeps process-wide application values and tells QML bindings when one changes. Setters take one
 * of two paths: assign() stores and notifies at once, while the connection, patch version and
 * checker setters compare, store and leave the signal to announceAfterFrame(). C++ callers reach
 * the object through instance() and QML through create(), and both get the same one.
 */
#include "common/notifiers/app_state.h"

#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "common/notifiers/state_setter.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QMetaObject>

AppState &AppState::instance()
{
    // Lives until the process ends, like every process-wide notifier.
    static AppState *s = new AppState;
    return *s;
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    AppState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}


AppState::AppState()
{
    // Each page maps to its own enum value, so the order of the enum decides the shell's branch
    // numbers; shellPageIndex() answers -1 for a page not in the table.
    for (NavigationShellPages page : kAllNavigationShellPages)
        m_shellPageIndex.insert(page, int(page));
}

using StateSetter::assign;

void AppState::announceAfterFrame(Signal signal)
{
    // One notice per field and frame, however often it changed in the frame.
    if (m_pendingNotices.contains(signal))
        return;
    m_pendingNotices.append(signal);
    FrameScheduler::afterFrame([this, signal] {
        // Taken off the list before the signal goes out: a slot that changes the same field again
        // then queues a fresh notice instead of having it swallowed.
        m_pendingNotices.removeOne(signal);
        Q_EMIT(this->*signal)();
    }, this);
}

void AppState::setShowingMobileDropup(bool value)
{
    assign(this, m_showingMobileDropup, value, &AppState::showingMobileDropupChanged);
}

void AppState::setNFTConstants(const std::optional<CollectibleConstants> &value)
{
    assign(this, m_nftConstants, value, &AppState::nftConstantsChanged);
}

void AppState::setFirebaseAppCheckEnabled(bool value)
{
    assign(this, m_firebaseAppCheckEnabled, value, &AppState::firebaseAppCheckEnabledChanged);
}

void AppState::setSplashScreenLoadCompleted()
{
    // One-way: the flag is set to true here and no setter takes it back.
    assign(this, m_splashScreenLoadCompleted, true, &AppState::splashScreenLoadCompletedChanged);
}

void AppState::setCurrentRouterLocation(const QString &value)
{
    assign(this, m_currentRouterLocation, value, &AppState::currentRouterLocationChanged);
}

void AppState::setDeviceHasInternetConnection(bool value)
{
    if (m_deviceHasInternetConnection == value)
        return;
    // Stored before the notice is queued, so a reader within this frame already gets the new
    // value.
    m_deviceHasInternetConnection = value;
    announceAfterFrame(&AppState::deviceHasInternetConnectionChanged);
}

void AppState::setCurrentPatchVersion(std::optional<int> value)
{
    if (m_currentPatchVersion == value)
        return;
    m_currentPatchVersion = value;
    announceAfterFrame(&AppState::currentPatchVersionChanged);
}

void AppState::setConnectionCheckerInstance(ConnectivityProbe *checker)
{
    if (m_connectionChecker == checker)
        return;
    m_connectionChecker = checker;
    announceAfterFrame(&AppState::connectionCheckerChanged);
}

void AppState::navigateToShelledPage(int index)
{
    if (AppRouter *router = AppRouter::current())
        router->navigateToShelledPage(index);
}
