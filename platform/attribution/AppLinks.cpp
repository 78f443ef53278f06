/*
 * Reads the launch URL and the scripted deep links from the profile's "links" section and raises
 * an event when a link activates. The first call of DeepLinkActivated schedules the scripted links
 * on workers; a due link is posted back through the engine and goes through Activate, the same
 * path a direct caller takes. LaunchUrl shares no state with the event.
 */
#include "platform/attribution/AppLinks.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Data {
    std::unique_ptr<engine::Event<void(const std::string&)>> activated =
        std::make_unique<engine::Event<void(const std::string&)>>();
    bool armed = false;
};

Data& TheState() {
    return engine::ResetOnce::Static<Data>();
}

/// Schedules each of the profile's links at its real time.
void ArmScriptedLinks() {
    const SdkSettings profile("links");
    const auto* links = profile.Find("deepLinks");
    if (!links) return;
    if (!links->is_array()) return profile.Warn("deepLinks", "is not a list; no link is scripted.");
    for (const auto& link : *links) {
        const auto at = link.find("at");
        const auto url = link.find("url");
        if (!link.is_object() || at == link.end() || !at->is_number() || url == link.end() ||
            !url->is_string() || url->get<std::string>().empty()) {
            profile.Warn("deepLinks", "holds an entry without a time and a URL; it is skipped.");
            continue;
        }
        // The lambda owns a copy of the URL, since profile is gone when it runs. The worker must
        // not raise the event itself, hence the Post.
        WorkerAnswers::Schedule(at->get<double>(), [text = url->get<std::string>()] {
            engine::Engine::Post([text] { AppLinks::Activate(text); });
        });
    }
}

}  // namespace

std::string AppLinks::LaunchUrl() {
    std::string url;
    SdkSettings("links").Take("launchUrl", url);
    return url;
}

engine::Event<void(const std::string&)>& AppLinks::DeepLinkActivated() {
    auto& data = TheState();
    // Without the flag, another call would schedule the links a second time.
    if (!data.armed) {
        data.armed = true;
        ArmScriptedLinks();
    }
    return *data.activated;
}

void AppLinks::Activate(const std::string& url) {
    TheState().activated->Invoke(url);
}

}  // namespace platform
