#pragma once
// The simulated device: a JSON file given with --device or made by a test.
// It sets the application info, reachability and background spells over time,
// culture, random seed, scene load speed, the wall clock, and (in `raw`) how
// each outside SDK stand-in behaves. Absent keys keep the defaults below.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Enum.h"

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

constexpr auto EnumNames(NetworkReachability) {
    using E = EnumEntry<NetworkReachability>;
    return std::array{
        E{NetworkReachability::NotReachable, "NotReachable"},
        E{NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
        E{NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"}};
}

/// The app goes to the background at real time `at` for `seconds` (no frames run).
struct BackgroundSpell {
    double at = 0;
    double seconds = 0;
    bool operator==(const BackgroundSpell&) const = default;
};

struct ReachabilityChange {
    double at = 0;  // real seconds since start-up
    NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool operator==(const ReachabilityChange&) const = default;
};

struct DeviceProfile {
    std::string bundleIdentifier = "com.quorvalegames.scopeline";
    std::string productName = "Scopeline";
    std::string companyName = "Quorvale Games";
    std::string version = "1.0.0";
    std::string platform = "Android";
    bool isMobilePlatform = true;
    std::string deviceModel = "Headless Phone";
    std::string operatingSystem = "Android OS 13 / API-33";
    int displayRefreshRate = 60;
    int screenWidth = 1080, screenHeight = 2340;
    float dpi = 420;
    /// The screen's safe area in pixels from the bottom-left corner (x, y,
    /// width, height); a width or height below 0 means the whole screen.
    int safeAreaX = 0, safeAreaY = 0, safeAreaWidth = -1, safeAreaHeight = -1;
    std::string systemLanguage = "English";
    std::string culture = "en-US";
    std::string region = "US";
    std::string advertisingId = "00000000-0000-4000-8000-000000000001";
    unsigned randomSeed = 12345;
    double sceneLoadSeconds = 0.5;
    /// UTC wall clock at start-up (ISO 8601); empty: the system clock at launch.
    std::string wallClockUtc;
    /// Hours (signed) the wall clock starts later than `wallClockUtc`, or than
    /// the clock the launch would otherwise use: a second launch on the same
    /// data folder can run a day on from the first.
    double wallClockLaterHours = 0;
    int utcOffsetMinutes = 0;
    std::vector<ReachabilityChange> reachability;  // empty: always reachable by local network
    std::vector<BackgroundSpell> background;       // in order of `at`
    /// The whole file as read (the SDK sections); null without a profile file.
    std::shared_ptr<const nlohmann::json> raw;

    bool operator==(const DeviceProfile&) const = default;

    /// Reachability at a real time.
    [[nodiscard]] NetworkReachability ReachabilityAt(double realtime) const;

    /// Reads a profile; a bad file logs and yields the defaults. Every value
    /// is type-checked: a wrong type logs `source` and the key, and that value
    /// keeps its default (an unreadable list entry is skipped); a key that is
    /// no setting is named once and ignored. Never throws.
    [[nodiscard]] static DeviceProfile FromFile(const std::filesystem::path& path);
    [[nodiscard]] static DeviceProfile FromJson(const nlohmann::json& j,
                                                std::string_view source = "(in memory)");
};

}  // namespace engine
