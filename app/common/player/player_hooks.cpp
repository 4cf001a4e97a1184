/*
 * Holds the process's one set of hooks, built on first use.
 */
#include "common/player/player_hooks.h"

PlayerHooks &PlayerHooks::instance()
{
    static PlayerHooks hooks;
    return hooks;
}
