// Local notifications: the payload of a tapped notification (as the module
// turns it into analytics events), the module's stored list of what it
// scheduled (store "Pingley"), and, when the input is a JSON object, the
// device stand-in's settings read from the device profile ("sdk" ->
// "notifications", with the intent that opened the app).
// Properties: a payload that reads writes a text that reads back the same; a
// stored list that reads saves to one that reads back the same, also after
// the next launch.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "platform/notifications/DeviceNotifications.h"
#include "services/Services.h"
#include "services/liveops/notifications/Notification.h"
#include "services/liveops/notifications/Pingley.h"
#include "support/FuzzSupport.h"

namespace {

using QuorvaleGames::PingleyModule::Notification;
using QuorvaleGames::PingleyModule::Pingley;

/// The tapped payload, read as the module reads it (its errors are caught and logged there).
void ReadPayload(const std::string& text) {
    Notification::NotificationEventData data;
    try {
        data = Notification::NotificationEventData::Parse(text);
    } catch (const std::exception&) {
        return;
    }
    const std::string written = data.ToJsonText();
    const auto again = Notification::NotificationEventData::Parse(written);
    fuzzing::Require(again.ToJsonText() == written,
                     "a read payload does not read back the same:\n" + written);
}

std::string ListText() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : Pingley::ScheduledNotifications()) list.push_back(n.ToJson());
    return list.dump();
}

void Register(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    foundation::RegisterFoundationTypes(types);
    services::RegisterServicesTypes(types);
    foundation::RegisterFoundationHooks(hooks);
}

engine::Engine& Launch(bool withProfile) {
    fuzzing::LaunchSpec spec;
    spec.assets = fuzzing::SourcePath("tests/data/empty");
    spec.registerLayers = Register;
    if (withProfile) spec.device = fuzzing::WorkDir() / "device.json";
    return fuzzing::Launch(spec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzing::AsText({data, size}));
    ReadPayload(text);

    const auto json = nlohmann::json::parse(text, nullptr, false);
    const bool profile = json.is_object();
    if (profile)
        fuzzing::WriteFile(fuzzing::WorkDir() / "device.json",
                           nlohmann::json{{"sdk", {{"notifications", json}}}}.dump());
    auto& engine = Launch(profile);
    engine::Preferences::DeleteAll();
    (void)platform::DeviceNotifications::GetLastNotificationIntent();
    (void)platform::DeviceNotifications::PermissionStatus();
    {
        auto store = QuorvaleGames::HoardlyModule::Hoardly::Preferences("Pingley", {}, true);
        store->Set<std::string>("ScheduledNotifications", text);
    }
    const std::string read = ListText();
    Pingley::SetScheduledNotifications(Pingley::ScheduledNotifications());
    engine.Step();
    fuzzing::Quit();

    Launch(false);
    const std::string reread = ListText();
    fuzzing::Quit();
    fuzzing::Require(reread == read, "a saved notification list reads back differently:\n" + read +
                                         "\n---\n" + reread);
    return 0;
}
