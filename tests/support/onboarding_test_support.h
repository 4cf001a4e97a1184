#pragma once
// Shared set-up of the onboarding tests: the fake platform the client points
// at, a router kept in AppState, and a record of every toast shown.

#include "support/api_test_support.h"

#include "common/notifiers/app_state.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "common/utils/ui_timing.h"
#include "ff/nav/app_router.h"
#include "support/test_views.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QtTest>

#include <memory>

namespace OnboardingTestSupport {

// Paths of the platform the onboarding screens call, not endpoints: the
// catalogue is read only after the platform's origin is set.
inline const QString kSettings = QStringLiteral("/api/v1/mobile-app/app-settings");
inline const QString kLogin = QStringLiteral("/api/v1/auth/login");
inline const QString kAccountTypes = QStringLiteral("/api/v1/profile/account-types");
inline const QString kSpecializations = QStringLiteral("/api/v1/profile/specializations");
inline const QString kAutocomplete = QStringLiteral("/api/v1/dashboard/profile/autocomplete");

struct Toast {
    QString kind; // "info", "success", "error", "green"
    QString title;
    QString message;
    int durationMs = 0;
};

inline QString kindName(const QVariantMap &kind)
{
    if (kind == SnackBarType::typeInfo())
        return QStringLiteral("info");
    if (kind == SnackBarType::typeSuccess())
        return QStringLiteral("success");
    if (kind == SnackBarType::typeError())
        return QStringLiteral("error");
    if (kind == SnackBarType::typeGreen())
        return QStringLiteral("green");
    return QStringLiteral("?");
}

// Keeps every toast that reaches the screen.
class ToastRecorder : public QObject {
public:
    ToastRecorder()
    {
        TestViews::setRootNavigatorShown(true);
        connect(&ToastPresenter::instance(), &ToastPresenter::toastChanged, this, [this] {
            ToastPresenter &p = ToastPresenter::instance();
            m_toasts.append(Toast{kindName(p.kind()), p.title(), p.message(), p.durationMs()});
        });
    }
    QList<Toast> toasts()
    {
        FrameScheduler::flush();
        return m_toasts;
    }
    int count() { return int(toasts().size()); }
    Toast last()
    {
        const QList<Toast> all = toasts();
        return all.isEmpty() ? Toast{} : all.last();
    }
    void clear()
    {
        FrameScheduler::flush();
        m_toasts.clear();
    }

private:
    QList<Toast> m_toasts;
};

// The application's router, with the logout's view of the current location.
class RouterFixture {
public:
    RouterFixture() : m_router(createRouter())
    {
        AppRouter::setCurrent(m_router.get());
    }
    ~RouterFixture() { AppRouter::setCurrent(nullptr); }
    AppRouter *router() const { return m_router.get(); }
    // Route names of the root stack, bottom first.
    QStringList stack() const
    {
        QStringList names;
        for (const RoutePage &p : m_router->rootStack()->pages())
            names.append(p.routeName.isEmpty() ? p.pageName : p.routeName);
        return names;
    }
    QString topRoute() const { return m_router->topPage() ? m_router->topPage()->routeName : QString(); }
    QString topQuery(const QString &name) const
    {
        if (!m_router->topPage())
            return {};
        for (const auto &[k, v] : m_router->topPage()->queryParameters)
            if (k == name)
                return v;
        return {};
    }

private:
    std::unique_ptr<AppRouter> m_router;
};

// Everything a case starts from: empty stores, online, a fresh router on the
// given route, no routes on the platform.
inline void resetCase(FakePlatform &platform, RouterFixture &fixture, const QString &startRoute,
                      ToastRecorder &toasts)
{
    ApiTestSupport::resetSession(platform);
    fixture.router()->goNamed(startRoute);
    toasts.clear();
}

inline QString pathOf(const QString &endpoint) { return QUrl(endpoint).path(); }

inline ScriptedReply okReply(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}
inline ScriptedReply failReply(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}
inline QJsonObject sessionBody(const QString &access, const QString &refresh, QJsonValue profileId = 7,
                               const QString &keyword = QStringLiteral("new-user"))
{
    return QJsonObject{{"access_token", access},
                       {"refresh_token", refresh},
                       {"profile_id", profileId},
                       {"profile_keyword", keyword}};
}

} // namespace OnboardingTestSupport
