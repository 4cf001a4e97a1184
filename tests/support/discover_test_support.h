#pragma once
// Shared set-up of the discover tests: the discover routes (discover_routes.h)
// over the seeded library catalogue of library_platform.h, a few drops and
// profile categories, a timer the tests move on themselves, and DiscoverState
// put back to a new process's state between cases.

#include "support/discover_routes.h"
#include "common/notifiers/filters_state.h"
#include "support/library_test_support.h"

#include "common/actions/discover/discover_actions.h"
#include "common/constants/constants.h"
#include "common/notifiers/discover_state.h"
#include "common/services/connectivity_probe.h"
#include "common/utils/restartable_timer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace DiscoverTestSupport {

inline const QString kDiscoverPathLookup = QStringLiteral("/api/v1/discover/url-path-from-filters");
inline const QString kDiscoverListings = QStringLiteral("/api/v1/discover/listings");
inline const QString kDiscoverPlayable = QStringLiteral("/api/v1/discover/playable-discover-songs");
inline const QString kDiscoverPopularPlaylists = QStringLiteral("/api/v1/home/popular-playlists");
inline const QString kDiscoverPlayablePlaylists = QStringLiteral("/api/v1/discover/playable-discover-playlists-songs");
inline const QString kDiscoverFavoritesFeed = QStringLiteral("/api/v1/home/favorites-feed");
inline const QString kDiscoverAutocomplete = QStringLiteral("/api/v1/dashboard/profile/autocomplete");

// A timer that fires only when the test moves time on.
class ManualTimer final : public RestartableTimer {
public:
    struct Clock {
        qint64 now = 0;
    };
    explicit ManualTimer(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}
    void start(int ms, std::function<void()> fire) override
    {
        m_due = m_clock->now + ms;
        m_fire = std::move(fire);
        m_active = true;
    }
    void stop() override
    {
        m_active = false;
        m_fire = {};
    }
    bool isActive() const override { return m_active; }
    // Fires when the clock has reached the due time.
    void poll()
    {
        if (!m_active || m_clock->now < m_due)
            return;
        m_active = false;
        std::function<void()> fire = std::move(m_fire);
        m_fire = {};
        if (fire)
            fire();
    }
    qint64 due() const { return m_due; }

private:
    std::shared_ptr<Clock> m_clock;
    qint64 m_due = 0;
    bool m_active = false;
    std::function<void()> m_fire;
};

// The debounce and settle timers of DiscoverActions on one manual clock.
class ManualTimers {
public:
    ManualTimers() : m_clock(std::make_shared<ManualTimer::Clock>())
    {
        auto debounce = std::make_unique<ManualTimer>(m_clock);
        auto settle = std::make_unique<ManualTimer>(m_clock);
        m_debounce = debounce.get();
        m_settle = settle.get();
        DiscoverActions::instance().setTimers(std::move(debounce), std::move(settle));
    }
    ~ManualTimers() { DiscoverActions::instance().setTimers(nullptr, nullptr); }
    // Moves the clock on by `ms`, firing what falls due on the way.
    void advance(qint64 ms)
    {
        const qint64 end = m_clock->now + ms;
        while (true) {
            qint64 next = end;
            for (ManualTimer *t : {m_debounce, m_settle})
                if (t->isActive() && t->due() < next)
                    next = t->due();
            m_clock->now = next;
            m_debounce->poll();
            m_settle->poll();
            if (next >= end)
                break;
        }
    }
    ManualTimer *debounce() const { return m_debounce; }

private:
    std::shared_ptr<ManualTimer::Clock> m_clock;
    ManualTimer *m_debounce = nullptr;
    ManualTimer *m_settle = nullptr;
};

// A connectivity probe that answers what the test says.
class FixedConnectivity : public ConnectivityProbe {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
};

// The discover routes over the test library catalogue.
class DiscoverPlatform {
public:
    DiscoverPlatform() : m_catalogue(std::make_shared<DiscoverCatalogue>()) { reset(); }

    void reset()
    {
        m_library.reset();
        DiscoverCatalogue &c = *m_catalogue;
        c = DiscoverCatalogue{};
        // Not owned: the library platform lives as long as this one.
        c.library = std::shared_ptr<LibraryCatalogue>(std::shared_ptr<void>(), &m_library.catalogue());
        for (int i = 1; i <= 5; ++i)
            c.categories.insert(QStringLiteral("artist-%1").arg(i * 5, 2, 10, QLatin1Char('0')), QStringLiteral("bands"));
        c.categories.insert(QStringLiteral("artist-03"), QStringLiteral("venues"));
        // Some variety for the location, genre and instrument filters.
        LibraryCatalogue &lib = m_library.catalogue();
        for (int i = 1; i <= 6; ++i) {
            QJsonObject &p = lib.profiles[QStringLiteral("artist-%1").arg(i, 2, 10, QLatin1Char('0'))];
            p.insert("location", i <= 3 ? QStringLiteral("Porto") : QStringLiteral("Berlin"));
            p.insert("instrument_genre_string", i % 2 ? QStringLiteral("Piano · Jazz") : QStringLiteral("Drums · Rock"));
        }
        for (int i = 1; i <= 3; ++i)
            c.drops.append(QJsonObject{
                {"title", QStringLiteral("Drop %1").arg(i)},
                {"subtitle", QStringLiteral("Omar Artist")},
                {"thumbnail", QStringLiteral("/media/library/covers/%1.svg").arg(i)},
                {"entity", QJsonObject{{"type", "drop"},
                                       {"id", 900 + i},
                                       {"slug", QStringLiteral("drop-%1").arg(i)},
                                       {"creator_profile_keyword", LibraryPlatform::kOmarKeyword},
                                       {"is_live", true},
                                       {"has_active_sales", i != 3}}}});
    }
    void install(FakePlatform &platform)
    {
        m_library.install(platform);
        installDiscoverRoutes(platform, m_catalogue);
    }
    DiscoverCatalogue &catalogue() { return *m_catalogue; }
    LibraryCatalogue &library() { return m_library.catalogue(); }
    void setShape(std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape)
    {
        m_catalogue->shape = std::move(shape);
    }

private:
    LibraryPlatform m_library;
    std::shared_ptr<DiscoverCatalogue> m_catalogue;
};

// DiscoverState and the discover parts of AppState as a new process has them.
inline void resetDiscoverState()
{
    DiscoverActions::instance().cancelPendingSearch();
    DiscoverState::instance().resetForLogout();
    FiltersState::instance().reset();
}

// The tab of DiscoverConstants::allTabs with `pathValue`.
inline QJsonObject discoverTab(const QString &pathValue)
{
    for (const QJsonValue &t : DiscoverConstants::allTabs())
        if (t.toObject().value(QStringLiteral("pathValue")).toString() == pathValue)
            return t.toObject();
    return {};
}

} // namespace DiscoverTestSupport
