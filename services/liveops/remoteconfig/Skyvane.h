#pragma once
// Skyvane, the remote-settings module. Configuration assets register to have
// their remote-marked fields (RemoteSetting.h) follow remote values, and
// providers (each an IRemoteSettingsService) register under a name; the
// configuration's settingProviderMap says which provider serves each key.
//
// The start waits for the consent manager (whatever its answer). Then every
// marked field of every registered asset is bound, in registration and
// declaration order: it takes the value cached on this device (store
// "Skyvane"; cleared whenever the application's version changes), and its
// value becomes the default the providers fall back to. Then the providers
// start; once all have answered (whatever each answered) every field takes
// its provider's value, which is cached, and the cache is saved. A start that
// follows an offline start (late) only caches the fetched values: they apply
// at the next launch. Secret fields are bound like the others but their
// values never reach a log line or the debug page. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/OrderedMap.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "foundation/storage/Hoardly.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/SkyvaneConfig.h"

namespace QuorvaleGames::SkyvaneModule {

class SkyvaneDebugger;

class Skyvane : public Rigwright::Module<Skyvane, SkyvaneConfig, SkyvaneDebugger> {
public:
    using NamedService = std::pair<std::string, IRemoteSettingsService*>;
    using Defaults = engine::OrderedMap<std::string, engine::Value>;

    /// The store's key of the application version the cache belongs to.
    static constexpr const char* VersionKey = "___version___";

    Skyvane();
    using Module::Initialize;

    // ---- configurations ----
    /// Appends `config` to the list bound at start, in registration order.
    /// Null is refused with an Error; an asset already listed is ignored. An
    /// asset registered after the start is not bound during this run.
    static void RegisterConfig(std::shared_ptr<engine::Asset> config);
    [[nodiscard]] static const std::vector<std::shared_ptr<engine::Asset>>& ConfigList() {
        return Instance().configList_;
    }

    // ---- providers ----
    /// Adds `service` (kept by reference; providers live for the run) under
    /// `name`; a name already present keeps its first provider.
    static void RegisterService(const std::string& name, IRemoteSettingsService& service);
    /// The registered providers, in registration order.
    [[nodiscard]] static const std::vector<NamedService>& Services() {
        return Instance().services_;
    }

    // ---- binding ----
    /// The default of every bound field by cache id, built while binding.
    [[nodiscard]] const Defaults& DefaultRemoteVariables() const { return defaults_; }
    /// The cache (opened on first use).
    [[nodiscard]] HoardlyModule::Hoardly& Cache();
    /// Logs every default, or every cached value, at Debug (secrets masked).
    void LogDefaultVariables() const;
    void LogCachedVariables();

    // ---- load hooks ----
    /// Right after the first scene: "Skyvane" asks for the debug page and
    /// starts when AutoInitialize is set. Before the first scene the built-in
    /// provider registers.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void OnConsentAnswered();
    void ResetCacheOnNewVersion();
    void InitializeConfig(const std::shared_ptr<engine::Asset>& config);
    std::string LoadOrCreateCache(const RemoteField& field);
    void StartServices();
    void OnServiceAnswered(const std::string& name, Rigwright::InitializationResult result);
    /// The provider of a field's key, or null after logging why there is none.
    [[nodiscard]] IRemoteSettingsService* ProviderOf(const RemoteField& field,
                                                     std::string& providerName) const;
    void Sync(const RemoteField& field);
    void LateSync(const RemoteField& field);
    void UpdateCache(IRemoteSettingsService& provider, const RemoteField& field);
    void SyncValue(const RemoteField& field, const engine::Value& value);
    [[nodiscard]] bool IsSecret(const std::string& cacheId) const;

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
    std::vector<std::shared_ptr<engine::Asset>> configList_;
    std::vector<NamedService> services_;
    std::unique_ptr<HoardlyModule::HoardlyPreferences> cache_;
    Defaults defaults_;
    /// Bound fields in binding order: the sync handlers run over it.
    std::vector<RemoteField> bound_;
    int answers_ = 0;
};

class SkyvaneDebugger : public Rigwright::ModuleDebugger<SkyvaneDebugger, Skyvane, SkyvaneConfig> {
public:
    SkyvaneDebugger() = default;

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::SkyvaneModule
