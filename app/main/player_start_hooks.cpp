#include "main/player_start_hooks.h"

PlayerStartHooks &PlayerStartHooks::instance()
{
    static PlayerStartHooks hooks;
    return hooks;
}
