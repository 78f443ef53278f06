/*
 * Serves the launch flags from one in-memory record, and the app version and level from the
 * player-data manager's store. That manager's start fills the flags, so both ways of reading the
 * first-session flag ask whether it is ready, while the stored values need an open store and
 * otherwise fall back to their defaults.
 */
#include "startup/PlayerData.h"

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"
#include "startup/PlayerDataManager.h"

namespace QuorvaleGames::GameUtilities::Models {

using Managers::PlayerDataManager;

PlayerData::State& PlayerData::Statics() {
    static State state;
    static engine::ResetOnce reset([] { state = State{}; });
    return state;
}

bool PlayerData::FirstSession() {
    if (!PlayerDataManager::IsReady())
        throw engine::AccessViolationException(
            "Attempted to access PlayerData.FirstSession before initialization!");
    return Statics().firstSession;
}

// No readiness check here: the manager's start sets the flag before it reports, when FirstSession
// would still throw.
void PlayerData::SetFirstSession(bool firstSession) {
    Statics().firstSession = firstSession;
}

bool PlayerData::TryGetFirstSession(bool& isFirstSession) {
    if (!PlayerDataManager::IsReady()) {
        isFirstSession = false;
        return false;
    }
    isFirstSession = Statics().firstSession;
    return true;
}

std::string PlayerData::AppVersion() {
    return PlayerDataManager::Get<std::string>(PlayerDataManager::AppVersionKey,
                                               engine::Application::version());
}

void PlayerData::SetAppVersion(const std::string& version) {
    // The next start compares the running version with this entry, so writing it affects whether
    // that launch counts as an update.
    PlayerDataManager::Set<std::string>(PlayerDataManager::AppVersionKey, version);
}

std::uint64_t PlayerData::Level() {
    return PlayerDataManager::Get<std::uint64_t>(PlayerDataManager::LevelKey, 1);
}

void PlayerData::SetLevel(std::uint64_t level) {
    PlayerDataManager::Set<std::uint64_t>(PlayerDataManager::LevelKey, level);
}

void PlayerData::SaveManually() {
    PlayerDataManager::Save();
}

}  // namespace QuorvaleGames::GameUtilities::Models
