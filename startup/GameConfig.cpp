/*
 * Decides whether this installation belongs to the share that sends start-up analytics, and binds
 * the configuration's fields to their names and remote keys. The draw passes from saved
 * preferences into a field, so later calls skip the preferences, while the ratio it is compared
 * with can change remotely.
 */
#include "startup/GameConfig.h"

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"

namespace QuorvaleGames::GameUtilities {

bool GameConfig::SendGameInitializationAnalytics() {
    if (_gameInitializationRandom < 0) {
        const char* key = PlayerPrefGameInitializationAnalyticsSendRatioRandom;
        if (engine::Preferences::HasKey(key)) {
            _gameInitializationRandom = engine::Preferences::GetFloat(key);
        } else {
            _gameInitializationRandom = engine::Random::value();
            engine::Preferences::SetFloat(key, _gameInitializationRandom);
            // Written out at once, so a run that ends early does not lead to a new draw next time.
            engine::Preferences::Save();
        }
    }
    // With a ratio of 0.25 a draw of 0.2 sends and 0.3 does not. Raising the ratio to 0.5 keeps
    // the first device and adds the second; a ratio of 1 includes every draw.
    return GameInitializationAnalyticsSendRatio >= _gameInitializationRandom;
}

void GameConfig::Describe(engine::Describer& d) {
    using SkyvaneModule::Parser;
    using SkyvaneModule::RemoteSetting;
    // Bound through remote settings during the start-up chain, never as a default.
    d.Field("DataType", dataType)
        .Field("AutoSave", AutoSave)
        .Field("sceneId", sceneId, RemoteSetting(RemoteKeys::SceneId))
        .Field("OpenDebugMenuOnTestDevices", OpenDebugMenuOnTestDevices,
               RemoteSetting(RemoteKeys::OpenDebugMenuOnTestDevices))
        .Field("TestDeviceIds", TestDeviceIds,
               RemoteSetting(RemoteKeys::TestDeviceIds, false, Parser::JSON))
        .Field("IsAdhavenInitializationEssential", IsAdhavenInitializationEssential,
               RemoteSetting(RemoteKeys::IsAdhavenInitializationEssential))
        .Field("IsInternetRequiredForPingley", IsInternetRequiredForPingley,
               RemoteSetting(RemoteKeys::IsInternetRequiredForPingley))
        .Field("GameInitializationAnalyticsSendRatio", GameInitializationAnalyticsSendRatio,
               RemoteSetting(RemoteKeys::GameInitializationAnalyticsSendRatio))
        .Field("_gameInitializationRandom", _gameInitializationRandom)
        .Field("CustomProcesses", CustomProcesses);
}

}  // namespace QuorvaleGames::GameUtilities
