#pragma once
// The development builds' switch to the simulated mediation service: a load
// hook that registers it ahead of every other service, so the ads module
// keeps it and the network adapter's registration is refused. Built only
// with SCOPELINE_DEV_KEYS; a build for players never offers it.

#include "engine/core/LoadHooks.h"

namespace app {

#ifdef SCOPELINE_DEV_KEYS
/// Adds the hook; call it before the layers add theirs. It logs a Warn line when it runs.
void RegisterSimulatedAds(engine::LoadHooks& hooks);
#endif

}  // namespace app
