#pragma once
// Inside the ad-mediation SDK stand-in: how one ad unit answers, as the
// device profile's "sdk" -> "mediation" -> "units" -> "<unit id>" gives it,
// and the scheduling of answers on the SDK's worker thread. Shared by the
// full-screen and the ad-view (banner, MREC) halves. Main thread.

#include <functional>
#include <string>

namespace platform::mediation {

struct UnitBehaviour {
    bool fills = true;
    int errorCode = 204;
    double revenue = 0.1;  // US dollars per impression
    double latencySeconds = 0.5;
    bool neverAnswers = false;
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

/// Runs `answer` on the SDK's worker thread `latencySeconds` of engine real time from now.
void Answer(double latencySeconds, std::function<void()> answer);

}  // namespace platform::mediation
