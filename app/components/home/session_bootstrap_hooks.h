#pragma once
// Work of the signed-in session's start that other parts of the application
// provide: the discover defaults and preloads. The discover actions set it at
// start-up; until then the bootstrap leaves discover alone.

#include <functional>

struct SessionBootstrapHooks {
    static SessionBootstrapHooks &instance()
    {
        static SessionBootstrapHooks hooks;
        return hooks;
    }

    // Sets the default discover filters and loads discover's listings, playable
    // songs and filters: from the network and stored when `online`, else from
    // the preferences. Started, not awaited.
    std::function<void(bool online)> preloadDiscover;
};
