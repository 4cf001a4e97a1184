/*
 * Gives QML a single object whose calls build a NavRequest and push it, and implements the
 * request's own push, go and replace. Those look up the current router at the moment of the call,
 * so a request can be built before a router exists.
 */
#include "ff/nav/nav_intents.h"

#include "ff/nav/app_router.h"

#include <QJSEngine>

NavIntents &NavIntents::instance()
{
    // Allocated once and not deleted here; C++ and QML share this one object.
    static NavIntents *intents = new NavIntents;
    return *intents;
}

NavIntents *NavIntents::create(QQmlEngine *, QJSEngine *)
{
    NavIntents *intents = &instance();
    // Without this the QML engine could take ownership and delete the object that instance() still
    // hands out.
    QJSEngine::setObjectOwnership(intents, QJSEngine::CppOwnership);
    return intents;
}

bool NavRequest::push() const
{
    AppRouter *router = AppRouter::current();
    return router && router->push(*this);
}

bool NavRequest::go() const
{
    AppRouter *router = AppRouter::current();
    return router && router->go(*this);
}

bool NavRequest::replace() const
{
    AppRouter *router = AppRouter::current();
    return router && router->replace(*this);
}

bool NavIntents::openProfile(const QString &keyword) { return NavRequest::profile(keyword).push(); }
bool NavIntents::openVisualVideo(const QString &videoUrl) { return NavRequest::visualVideo(videoUrl).push(); }

bool NavIntents::openBuyToken(const QVariant &defaultPlimToBuy)
{
    bool ok = false;
    const double amount = defaultPlimToBuy.toDouble(&ok);
    // An amount of 0 counts as given, while undefined, null or text that is no number becomes
    // nullopt and leaves the parameter out.
    const bool given = defaultPlimToBuy.isValid() && !defaultPlimToBuy.isNull() && ok;
    return NavRequest::buyToken(QString(), {}, given ? std::optional<double>(amount) : std::nullopt).push();
}

bool NavIntents::openPlayQueue() { return NavRequest::playQueue(true).push(); }
bool NavIntents::openSettings() { return NavRequest::settings().push(); }
bool NavIntents::openWallet() { return NavRequest::wallet().push(); }
