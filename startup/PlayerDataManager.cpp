/*
 * Opens the player record's store once and works out from it whether this launch is the first one
 * or follows an update. Initialize opens the store, runs the version check only if opening raised
 * no error, and then reports. The store, configuration and failure flag are static, so the static
 * accessors and the store's error handler reach them without an instance. The check leaves its
 * results in PlayerData, which must happen before the report because listeners read them from then
 * on.
 */
#include "startup/PlayerDataManager.h"

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "foundation/utilities/AppVersion.h"
#include "startup/PlayerData.h"

namespace QuorvaleGames::GameUtilities::Managers {

using Rigwright::InitializationResult;

PlayerDataManager::State& PlayerDataManager::Statics() {
    static State state;
    static engine::ResetOnce reset([] { state = State{}; });
    return state;
}

const Utilities::ILog& PlayerDataManager::Logger() {
    return Utilities::LogManager::GetLogger("PlayerDataManager");
}

std::shared_ptr<GameConfig> PlayerDataManager::Config() {
    auto& s = Statics();
    if (!s.config) {
        s.config = Rigwright::QVUtility::LoadConfig<GameConfig>();
        if (!s.config) {
            Logger().Warn("Config/GameConfig is missing; the player record uses the defaults.");
            // The defaults are cached too, so the warning appears once and later calls return the
            // same object.
            s.config = std::make_shared<GameConfig>();
        }
    }
    return s.config;
}

bool PlayerDataManager::Has(std::string_view key) {
    const auto* store = Store();
    if (!store) {
        Logger().Error("Hoardly is null, returning false for " + std::string(key));
        return false;
    }
    return store->Has(key);
}

void PlayerDataManager::Save() {
    auto* store = Store();
    if (!store) {
        Logger().Error("Hoardly is null, couldn't save hoardly");
        return;
    }
    store->Save();
}

void PlayerDataManager::Initialize(Rigwright::ResultSetter setResult) {
    InitEvent = std::move(setResult);
    auto& s = Statics();
    // A repeated call must not run the check again: FirstSession is already stored as false by
    // then, so the flag of a real first launch would be cleared.
    if (s.store) {
        if (InitEvent) InitEvent(InitializationResult::Initialized);
        return;
    }
    // With AutoSave each Set saves by itself; without it this subscription is what writes the
    // record on the global save event.
    if (!Config()->AutoSave && !s.saveSubscribed) {
        s.saveSubscribed = true;
        Rigwright::GlobalEventsManager::Save().Subscribe([] { PlayerDataManager::Save(); });
    }
    // Cleared before opening, because the error handler may set it while the store is still being
    // created.
    s.startFailed = false;
    OpenStore();
    if (!s.startFailed) CheckNewVersion();
    if (InitEvent)
        InitEvent(s.startFailed ? InitializationResult::FailedToInitialize
                                : InitializationResult::Initialized);
}

void PlayerDataManager::OpenStore() {
    auto& s = Statics();
    const bool autoSave = Config()->AutoSave;
    // Also told of later save failures; only those during the start fail it.
    auto onError = [](HoardlyModule::HoardlyError error) {
        Logger().ErrorFormat("Error loading hoardly: {0}", engine::EnumToString(error));
        Statics().startFailed = true;
    };
    if (Config()->dataType == DataType::PersistentData)
        s.store = HoardlyModule::Hoardly::PersistentPath(FileStoreId, onError, autoSave);
    else
        s.store = HoardlyModule::Hoardly::Preferences(
            engine::Application::identifier() + PreferencesStoreSuffix, onError, autoSave);
}

void PlayerDataManager::CheckNewVersion() {
    using Models::PlayerData;
    const std::string running = engine::Application::version();
    // With no stored version the running one stands in, so both sides are equal and a fresh
    // install is not taken for an update.
    const std::string stored = Get<std::string>(AppVersionKey, running);
    const auto runningVersion = AppVersion::Parse(running);
    const auto storedVersion = AppVersion::Parse(stored);
    // Versions that are not dotted numbers can still tell a change by their text.
    const bool parsed = runningVersion && storedVersion;
    // Running 1.10.0 over stored 1.9.0 is an update; running 1.9.0 over stored 1.10.0 is not,
    // though the texts differ.
    const bool updated = parsed ? *runningVersion > *storedVersion : running != stored;
    if (!parsed)
        Logger().WarnFormat(
            "The app version '{0}' or the stored '{1}' is not a dotted version; "
            "comparing them as text.",
            running, stored);

    // Must follow the read of the stored version, or the two would always match. It is written on
    // a downgrade too, so moving up again counts as an update.
    Set<std::string>(AppVersionKey, running);
    const bool first = Get<bool>(FirstSessionKey, true);
    PlayerData::SetFirstSession(first);
    // On an ordinary launch the update flag and previous version keep their initial values, false
    // and none.
    if (!updated && !first) return;
    Set<bool>(FirstSessionKey, false);
    PlayerData::SetIsGameUpdated(updated);
    if (updated)
        PlayerData::SetPreviousVersion(storedVersion ? storedVersion->ToString() : stored);
    else
        PlayerData::SetPreviousVersion(std::nullopt);
}

}  // namespace QuorvaleGames::GameUtilities::Managers
