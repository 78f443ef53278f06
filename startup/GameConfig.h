#pragma once
// The start-up configuration asset ("Config/GameConfig"): where the start-up
// player record is kept, which scene the loading scene opens, the tester
// devices, which start-up steps are essential, and how many devices send the
// start-up analytics. Several fields are bound to remote settings under the
// keys below once the remote-settings module binds registered configurations;
// the packaged values hold until then (and for the scene of the current run).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace QuorvaleGames::GameUtilities {

/// Where the start-up player record is kept.
enum class DataType : std::int32_t { Preferences = 0, PersistentData = 1 };
constexpr auto EnumNames(DataType) {
    using E = engine::EnumEntry<DataType>;
    return std::array{E{DataType::Preferences, "Preferences"},
                      E{DataType::PersistentData, "PersistentData"}};
}

class GameConfig : public engine::Asset {
public:
    /// Saved preference holding the installation's send-ratio draw.
    static constexpr const char* PlayerPrefGameInitializationAnalyticsSendRatioRandom =
        "GameInitializationAnalyticsSendRatioRandom";

    /// Remote-setting keys of the bound fields (used as defaults: off).
    struct RemoteKeys {
        static constexpr const char* SceneId = "gameSceneId";
        static constexpr const char* OpenDebugMenuOnTestDevices = "openDebugMenuOnTestDevices";
        static constexpr const char* TestDeviceIds = "gameTestDeviceIds";  // a JSON array
        static constexpr const char* IsAdhavenInitializationEssential =
            "IsAdhavenInitializationEssential";
        static constexpr const char* IsInternetRequiredForPingley = "IsInternetRequiredForPingley";
        static constexpr const char* GameInitializationAnalyticsSendRatio =
            "GameInitializationAnalyticsSendRatio";
    };

    /// Whether this installation sends the start-up analytics: true when the
    /// ratio is at least the installation's number in [0, 1], drawn once and
    /// saved, so the same devices always send.
    [[nodiscard]] bool SendGameInitializationAnalytics();

    void Describe(engine::Describer& d) override;

    DataType dataType = DataType::Preferences;
    /// Save the player record on every change (else on the global save event).
    bool AutoSave = false;
    /// Build index of the game scene.
    int sceneId = 1;
    bool OpenDebugMenuOnTestDevices = false;
    /// Advertising ids of the studio's test devices (exact match).
    std::vector<std::string> TestDeviceIds;
    bool IsAdhavenInitializationEssential = true;
    bool IsInternetRequiredForPingley = false;
    double GameInitializationAnalyticsSendRatio = 1.0;
    /// The installation's draw; negative until read or drawn.
    float _gameInitializationRandom = -1.0f;
    /// Start-up steps the game reports itself.
    std::vector<std::string> CustomProcesses;
};

}  // namespace QuorvaleGames::GameUtilities
