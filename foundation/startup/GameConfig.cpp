/*
 * Decides whether start-up analytics are sent, by comparing a random draw kept in the preferences
 * with a configured ratio, and describes the configuration's fields.
 */
#include "foundation/startup/GameConfig.h"

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

namespace QuorvaleGames::GameUtilities {

bool GameConfig::SendGameInitializationAnalytics() {
    // A negative value means no draw has been read or made yet.
    if (_gameInitializationRandom < 0) {
        const char* key = PlayerPrefGameInitializationAnalyticsSendRatioRandom;
        if (engine::Preferences::HasKey(key)) {
            _gameInitializationRandom = engine::Preferences::GetFloat(key);
        } else {
            _gameInitializationRandom = engine::Random::value();
            // Stored so that later runs reuse the same draw and reach the same answer while the
            // ratio stays unchanged.
            engine::Preferences::SetFloat(key, _gameInitializationRandom);
            engine::Preferences::Save();
        }
    }
    // With a ratio of 0.25, a draw of 0.2 sends and one of 0.3 does not.
    return GameInitializationAnalyticsSendRatio >= _gameInitializationRandom;
}

void GameConfig::Describe(engine::Describer& d) {
    d.Field("DataType", dataType)
        .Field("AutoSave", AutoSave)
        .Field("sceneId", sceneId)
        .Field("OpenDebugMenuOnTestDevices", OpenDebugMenuOnTestDevices)
        .Field("TestDeviceIds", TestDeviceIds)
        .Field("IsAdhavenInitializationEssential", IsAdhavenInitializationEssential)
        .Field("IsInternetRequiredForPingley", IsInternetRequiredForPingley)
        .Field("GameInitializationAnalyticsSendRatio", GameInitializationAnalyticsSendRatio)
        .Field("_gameInitializationRandom", _gameInitializationRandom)
        .Field("CustomProcesses", CustomProcesses);
}

}  // namespace QuorvaleGames::GameUtilities
