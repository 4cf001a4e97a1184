/*
 * Hands out the one process-wide hooks object, created on first use.
 */
#include "common/actions/api/global_api_action_hooks.h"

GlobalAPIActionHooks &GlobalAPIActionHooks::instance()
{
    static GlobalAPIActionHooks hooks;
    return hooks;
}
