#pragma once
// Stand-in of the engine's application links: the URL the application was
// opened with (its launch URL, a cold start from a link) and the event raised
// when a link activates the running application. Both come from the device
// profile; the scripted links fire at their real time once someone listens:
//   "sdk": {"links": {"launchUrl": "scopeline://mission/3",
//     "deepLinks": [{"at": 12, "url": "scopeline://shop"}]}}
// Main thread only.

#include <string>

#include "engine/core/Event.h"

namespace platform {

class AppLinks {
public:
    /// The URL the application was opened with; empty for a plain start.
    [[nodiscard]] static std::string LaunchUrl();
    /// Raised on the main thread with each link that activates the running
    /// application. The first subscription arms the profile's scripted links.
    [[nodiscard]] static engine::Event<void(const std::string&)>& DeepLinkActivated();
    /// A link activates the running application (tests, scripted links).
    static void Activate(const std::string& url);
};

}  // namespace platform
