#pragma once
// Inside the ad-mediation SDK stand-in: how one ad unit answers, as the
// device profile's "sdk" -> "mediation" -> "units" -> "<unit id>" gives it,
// shared by the full-screen and the ad-view (banner, MREC) halves. Main
// thread.

#include <string>

#include "platform/core/AnswerSettings.h"

namespace platform::mediation {

struct UnitBehaviour {
    bool fills = true;
    int errorCode = 204;
    double revenue = 0.1;  // US dollars per impression
    /// Loads: "latencySeconds" and "neverAnswers".
    AnswerSettings load{.delaySeconds = 0.5};
    std::string network = "StandInNetwork";
    bool rewards = true;
    /// Ad views: a showing view pays and loads a new ad this often; 0: never.
    double refreshSeconds = 0;
    /// Ad views: the format the ad information reports; empty: "BANNER" or "MREC".
    std::string adFormat;
};

/// A unit not listed in the profile fills with the defaults above; a value
/// of the wrong type logs a warning and keeps its default.
[[nodiscard]] UnitBehaviour ReadUnit(const std::string& adUnitId);

}  // namespace platform::mediation
