#pragma once
// The start-up library's own small player record (first launch, last app
// version, update flag, a level number), apart from the game's saved
// profile. PlayerDataManager owns the encrypted store that holds it and is
// the first step of the start-up chain: it opens the store (a preference
// store, or the file "playerData", as GameConfig says), decides first launch
// and update, and reports its result. The record's facade is
// GameUtilities::Models::PlayerData.
//
// First launch is decided by the "FirstSession" key alone (absent means
// first); the version only decides whether the app was updated: a higher
// dotted version, or, when either version text does not parse as one, a
// different text. A store that cannot be read opens empty, the start reports
// FailedToInitialize and skips the check (the store keeps the bad record
// aside before the first save). With GameConfig's AutoSave every Set saves
// at once; otherwise the record is saved on the global save event.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "foundation/framework/AsyncSingleton.h"
#include "foundation/runtime/ILog.h"
#include "foundation/storage/Hoardly.h"
#include "startup/GameConfig.h"

namespace QuorvaleGames::GameUtilities::Managers {

class PlayerDataManager : public Rigwright::AsyncSingleton<PlayerDataManager> {
public:
    static constexpr const char* FileStoreId = "playerData";
    static constexpr const char* PreferencesStoreSuffix = "_playerData";
    static constexpr const char* FirstSessionKey = "FirstSession";
    static constexpr const char* AppVersionKey = "AppVersion";
    static constexpr const char* LevelKey = "Level";

    PlayerDataManager() = default;

    using AsyncSingleton::Initialize;

    // ---- the record (bool, unsigned 64-bit and string values) ----
    /// The stored value, or `defaultValue` when absent, when the store is not
    /// open yet (logged at Error), or when it holds another kind (logged).
    template <class T>
    [[nodiscard]] static T Get(std::string_view key, T defaultValue);
    /// Stores the value (and saves when AutoSave); logged and ignored before the store is open.
    template <class T>
    static void Set(std::string_view key, T value);
    [[nodiscard]] static bool Has(std::string_view key);
    static void Save();

    /// The open store; null before the first start.
    [[nodiscard]] static HoardlyModule::Hoardly* Store() { return Statics().store.get(); }
    /// The start-up configuration, loaded on first use (defaults when the asset is missing).
    [[nodiscard]] static std::shared_ptr<GameConfig> Config();
    [[nodiscard]] static const Utilities::ILog& Logger();

protected:
    /// Opens the store and decides first launch and update; reports once per call.
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    struct State {
        std::unique_ptr<HoardlyModule::Hoardly> store;
        std::shared_ptr<GameConfig> config;
        bool saveSubscribed = false;
        bool startFailed = false;
    };
    static State& Statics();

    static void OpenStore();
    static void CheckNewVersion();

    Rigwright::ResultSetter InitEvent;
};

// ---------------------------------------------------------------------------------------

template <class T>
T PlayerDataManager::Get(std::string_view key, T defaultValue) {
    const auto* store = Store();
    if (!store) {
        Logger().Error("Hoardly is null, returning defaultValue for " + std::string(key));
        return defaultValue;
    }
    try {
        return store->Get<T>(key, defaultValue);
    } catch (const engine::InvalidCastException& e) {
        // Only damage or an older format puts another kind here; the default keeps the start going.
        Logger().Error("The player record's '" + std::string(key) +
                           "' holds another kind of value; using the default.",
                       e);
        return defaultValue;
    }
}

template <class T>
void PlayerDataManager::Set(std::string_view key, T value) {
    auto* store = Store();
    if (!store) {
        Logger().Error("Hoardly is null, couldn't save " + std::string(key));
        return;
    }
    store->Set<T>(key, std::move(value));
}

}  // namespace QuorvaleGames::GameUtilities::Managers
