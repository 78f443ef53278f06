/*
 * Turns the build setting, expanded as the struct's initialisers in field order, into one constant
 * object made on the first call.
 */
#include "services/liveops/analytics/AttributionSecret.h"

#ifndef SCOPELINE_ATTRIBUTION_SECRET
#error "SCOPELINE_ATTRIBUTION_SECRET must be defined by the build (see the CMake cache variable)"
#endif

namespace QuorvaleGames::CountwiseModule {

const AttributionSecret& AttributionSecret::Build() {
    static const AttributionSecret secret{SCOPELINE_ATTRIBUTION_SECRET};
    return secret;
}

}  // namespace QuorvaleGames::CountwiseModule
