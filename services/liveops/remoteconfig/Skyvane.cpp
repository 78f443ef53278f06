/*
 * Binds the marked fields of registered assets to values from named providers, with a cache on the
 * device in between. Initialize waits for the consent manager; OnConsentAnswered then checks the
 * cache's version, binds each field through LoadOrCreateCache and starts the providers.
 * OnServiceAnswered counts their answers, and the last one syncs the fields, saves the cache and
 * reports the result. Binding fills bound_ and defaults_, which the sync and the log methods read
 * later; cached values and defaults share the ids from GetCacheId. Assets and providers must
 * therefore be registered before the start.
 */
#include "services/liveops/remoteconfig/Skyvane.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/LogExtensions.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/storage/Serializer.h"
#include "foundation/text/Format.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/AdmostRemoteConfigService.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

namespace QuorvaleGames::SkyvaneModule {

using DataUsageConsent::DataUsageConsentManager;
using Rigwright::InitializationResult;
namespace Log = Utilities::Extensions;

Skyvane::Skyvane() : logger_(&Utilities::LogManager::GetLogger("Skyvane")) {}

// ---- registration -----------------------------------------------------------------------

void Skyvane::RegisterConfig(std::shared_ptr<engine::Asset> config) {
    auto& self = Instance();
    if (!config) return self.logger_->Error("You can't register a null object!");
    auto& list = self.configList_;
    // The search compares pointers, not contents: two separate assets with equal fields are both
    // listed.
    if (std::find(list.begin(), list.end(), config) != list.end()) return;
    list.push_back(std::move(config));
}

void Skyvane::RegisterService(const std::string& name, IRemoteSettingsService& service) {
    auto& self = Instance();
    auto& services = self.services_;
    // Names must stay unique because ProviderOf looks a provider up by name alone.
    const bool known = std::any_of(services.begin(), services.end(),
                                   [&](const NamedService& s) { return s.first == name; });
    if (known) return self.logger_->Warn(name + " is already added to Skyvane");
    services.emplace_back(name, &service);
    self.logger_->Debug(name + " is registered to Skyvane");
}

void Skyvane::AddLoadHooks(engine::LoadHooks& hooks) {
    // Providers register in the earlier phase so that they are listed when the module's own hook
    // runs; Initialize fails on an empty list.
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "FirebaseRemoteConfigService",
              [] { FirebaseRemoteConfigService::Instance().RegisterToModule(); });
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "AdmostRemoteConfigService",
              [] { AdmostRemoteConfigService::Instance().RegisterToModule(); });
    hooks.Add(engine::LoadPhase::AfterFirstScene, "Skyvane", [] { OnLoad(); });
}

void Skyvane::OnLoad() {
    InitializeOnLoad();
}

HoardlyModule::Hoardly& Skyvane::Cache() {
    if (!cache_) cache_ = HoardlyModule::Hoardly::Preferences("Skyvane", {}, false);
    return *cache_;
}

// ---- the start --------------------------------------------------------------------------

void Skyvane::Initialize(Rigwright::ResultSetter setResult) {
    // Kept as a member because the result is usually delivered much later, from OnServiceAnswered.
    setResult_ = std::move(setResult);
    // With no provider there would be no answer to count, so the result would stay open forever.
    // Failing here also means that no field is bound.
    if (services_.empty()) {
        logger_->Error("There is no service registered!");
        return setResult_(InitializationResult::FailedToInitialize);
    }
    AfterRequired(DataUsageConsentManager::Instance(),
                  [this](InitializationResult) { OnConsentAnswered(); });
}

void Skyvane::OnConsentAnswered() {
    // This has to come before binding, or fields would take values cached by another version of
    // the application.
    ResetCacheOnNewVersion();
    // Assets registered from now on wait for the next launch.
    const auto configs = configList_;
    for (const auto& config : configs) {
        const auto& asset = *config;
        logger_->InfoFormat("Starting configuration: {0}", engine::DynamicTypeName(typeid(asset)));
        InitializeConfig(config);
    }
    // Providers start last because one may answer at once, and the sync that follows needs bound_
    // to be complete.
    StartServices();
}

void Skyvane::ResetCacheOnNewVersion() {
    auto& cache = Cache();
    const auto application = engine::Application::version();
    std::string cached;
    try {
        // A read that throws leaves `cached` empty, which counts as a version change for any
        // application version that is not empty.
        cached = cache.Get<std::string>(VersionKey, "");
    } catch (const std::exception& e) {
        Log::Log(e, "Re-adding " + std::string(VersionKey) + " to cache");
    }
    if (cached == application) return;
    // Any difference, a downgrade too: the cached values belong to another build.
    cache.Values().clear();
    // Written after the clear, which would otherwise remove this entry too and make the next
    // launch clear the cache again.
    cache.Values()[VersionKey] = engine::Value(application);
}

// ---- binding ----------------------------------------------------------------------------

void Skyvane::InitializeConfig(const std::shared_ptr<engine::Asset>& config) {
    for (auto& field : SkyvaneUtility::RemoteFields(config)) {
        // This call may change the field, so the order matters. With 5 in the asset and 8 in the
        // cache, the field becomes 8 first, and the value extracted next, the default, is 8 as
        // well.
        const auto cacheId = LoadOrCreateCache(field);
        const auto stored = SkyvaneUtility::ExtractValue(field);
        // Matters when fields share a cache id but the later one cannot take the cached value. If
        // an int holding 1 is followed by a text "x" under the same key, the default stays 1,
        // unless the text field is marked use-as-default, which makes it "x".
        if (!defaults_.contains(cacheId))
            defaults_[cacheId] = stored;
        else if (field.attributes.useAsDefault)
            defaults_[cacheId] = stored;
        logger_->DebugFormat(
            "Remote variable field \"{0} ({1} - cache id: {2})\" is waiting for configuration "
            "with default value: {3}",
            field.key(), field.field, cacheId,
            SkyvaneUtility::Shown(defaults_.at(cacheId), field.attributes.secret));
        // The move comes last because the log call above still reads the field.
        bound_.push_back(std::move(field));
    }
}

std::string Skyvane::LoadOrCreateCache(const RemoteField& field) {
    const auto cacheId = SkyvaneUtility::GetCacheId(field.key(), *field.asset, field.field);
    auto& values = Cache().Values();
    const auto found = values.find(cacheId);
    // On a first run the asset's own value seeds the cache and the field is left as it is.
    if (found == values.end()) {
        values[cacheId] = SkyvaneUtility::ExtractValue(field);
        return cacheId;
    }
    // A copy, so replacing a null with text for the assignment below does not alter the stored
    // entry.
    engine::Value cached = found->second;
    try {
        if (cached.IsNull() && field.type == RemoteValueType::String) cached = engine::Value("");
        if (field.json()) {
            // A null or empty cached text means there is nothing to apply: the field keeps the
            // asset's value and the cache entry stays.
            if (cached.IsNull()) return cacheId;
            const auto text = cached.Get<std::string>();
            if (text.empty()) return cacheId;
            try {
                SkyvaneUtility::Assign(field, cached);
            } catch (const engine::FormatException& e) {
                // Unlike the failures caught further down, a parse error leaves the cached text in
                // place.
                Log::Log(e, foundation::Format("Couldn't parse {0} : {1}", field.field, text));
            }
            return cacheId;
        }
        // The check is needed here because Assign would also accept the 64-bit integer kinds.
        if (field.type == RemoteValueType::Enum && cached.Kind() != engine::ValueKind::Int32) {
            // Only a 32-bit number is an enum's stored form: anything else is replaced.
            values[cacheId] = SkyvaneUtility::ExtractValue(field);
            return cacheId;
        }
        SkyvaneUtility::Assign(field, cached);
    } catch (const std::exception& e) {
        Log::Log(e, "Re-adding " + field.key() + " to cache");
        // Reached, for example, when an int field finds a 64-bit number or a text in the cache:
        // the field's present value overwrites the entry.
        values[cacheId] = SkyvaneUtility::ExtractValue(field);
    }
    return cacheId;
}

// ---- providers --------------------------------------------------------------------------

void Skyvane::StartServices() {
    answers_ = 0;
    // Looping over a copy keeps the iteration valid if a provider's start or answer registers
    // another provider.
    const auto services = services_;
    for (const auto& [name, service] : services) {
        service->Initialize();
        // A provider that has already finished answers inside this call, so the whole sync may run
        // before the loop returns.
        service->WhenReady(
            [this, name = name](InitializationResult result) { OnServiceAnswered(name, result); });
    }
}

void Skyvane::OnServiceAnswered(const std::string& name, InitializationResult result) {
    ++answers_;
    const int total = static_cast<int>(services_.size());
    logger_->InfoFormat("{0}Initialized service {1}/{2}: {3}; Status: {4}",
                        LateInitialized() ? "Late" : "", answers_, total, name,
                        engine::EnumToString(result));
    // With two providers the first answer stops here and the second goes on. A failed provider
    // counts like a successful one, but one that does not answer at all holds up the module's
    // start.
    if (answers_ != total) return;
    const auto fields = bound_;
    for (const auto& field : fields) LateInitialized() ? LateSync(field) : Sync(field);
    // The save comes after the last field and before the result, so whoever waits for the result
    // finds the fields and the cache settled.
    Cache().Save();
    setResult_(InitializationResult::Initialized);
}

IRemoteSettingsService* Skyvane::ProviderOf(const RemoteField& field,
                                            std::string& providerName) const {
    const auto config = Config();
    const std::string* mapped = config ? config->settingProviderMap.Find(field.key()) : nullptr;
    // A blank name is treated like a missing entry; a name that is filled in but not registered
    // gets its own message below.
    if (!mapped || mapped->find_first_not_of(" \t\r\n") == std::string::npos) {
        logger_->ErrorFormat("Remote setting field \"{0}\" doesn't have a provider", field.key());
        return nullptr;
    }
    providerName = *mapped;
    // The match is exact, including upper and lower case.
    const auto found = std::find_if(services_.begin(), services_.end(),
                                    [&](const NamedService& s) { return s.first == *mapped; });
    if (found == services_.end()) {
        logger_->ErrorFormat(
            "Remote setting field \"{0}\" has an invalid provider! (provider: {1})", field.key(),
            *mapped);
        return nullptr;
    }
    return found->second;
}

void Skyvane::Sync(const RemoteField& field) {
    std::string name;
    auto* provider = ProviderOf(field, name);
    // Without a provider the field keeps the value it got while binding.
    if (!provider) return;
    logger_->DebugFormat("Remote setting field \"{0}\" is provided by {1}", field.key(), name);
    UpdateCache(*provider, field);
    const auto cacheId = SkyvaneUtility::GetCacheId(field.key(), *field.asset, field.field);
    const auto& values = Cache().Values();
    // The field is set from the cache, not from the provider's answer directly. If UpdateCache
    // stored nothing, because the provider had no value or the value was refused, the field gets
    // the earlier cached value again.
    if (const auto found = values.find(cacheId); found != values.end())
        SyncValue(field, found->second);
}

void Skyvane::LateSync(const RemoteField& field) {
    std::string name;
    auto* provider = ProviderOf(field, name);
    if (!provider) return;
    logger_->DebugFormat(
        "Remote setting field \"{0}\" is provided by {1} [LATE INITIALIZE - CACHE UPDATE ONLY]",
        field.key(), name);
    UpdateCache(*provider, field);
}

void Skyvane::UpdateCache(IRemoteSettingsService& provider, const RemoteField& field) {
    const auto cacheId = SkyvaneUtility::GetCacheId(field.key(), *field.asset, field.field);
    try {
        // A provider without a value for the key leaves the cached one.
        auto value = provider.GetValue(field.type, field.key());
        if (!value) return;
        // The store writes all its values at once: one it cannot keep would
        // lose every value of the save.
        if (const auto stored = HoardlyModule::Serializer::Serialize(*value); !stored.ok()) {
            logger_->ErrorFormat(
                "Remote value of \"{0}\" can't be cached ({1}); the cached value stays",
                field.key(), stored.error());
            return;
        }
        Cache().Values()[cacheId] = std::move(*value);
    } catch (const std::exception& e) {
        // Catching here limits a failure to this one field; the loop in OnServiceAnswered goes on
        // with the others.
        Log::Log(e, "Couldn't update cache");
    }
}

void Skyvane::SyncValue(const RemoteField& field, const engine::Value& value) {
    try {
        if (field.json()) {
            // As in binding, an empty JSON value leaves the field alone instead of clearing it.
            if (value.IsNull() || value.Get<std::string>().empty()) return;
            try {
                SkyvaneUtility::Assign(field, value);
            } catch (const engine::FormatException& e) {
                Log::Log(e, foundation::Format("Couldn't parse {0}: {1}", field.field,
                                               value.Get<std::string>()));
            }
            return;
        }
        SkyvaneUtility::Assign(field, value);
    } catch (const std::exception& e) {
        // A value of the wrong kind is only logged here. The cache entry is not repaired until
        // LoadOrCreateCache meets it at a later launch.
        Log::Log(e, "Couldn't set value to config field");
    }
}

// ---- logging ----------------------------------------------------------------------------

bool Skyvane::IsSecret(const std::string& cacheId) const {
    // One secret mark is enough: if two bound fields share a cache id, the value is masked even
    // when only one of them is marked.
    return std::any_of(bound_.begin(), bound_.end(), [&](const RemoteField& field) {
        return field.attributes.secret &&
               SkyvaneUtility::GetCacheId(field.key(), *field.asset, field.field) == cacheId;
    });
}

void Skyvane::LogDefaultVariables() const {
    for (const auto& [id, value] : defaults_)
        logger_->DebugFormat("{0} = {1}", id, SkyvaneUtility::Shown(value, IsSecret(id)));
}

void Skyvane::LogCachedVariables() {
    for (const auto& [id, value] : Cache().Values())
        logger_->DebugFormat("{0} = {1}", id, SkyvaneUtility::Shown(value, IsSecret(id)));
}

// ---- configuration and debug page -------------------------------------------------------

void SkyvaneConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("settingProviderMap", settingProviderMap);
}

void SkyvaneDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // One row is added for each provider registered by now; a later one gets none. The lambda
    // copies the pointer because the loop variable is gone when the page calls it.
    for (const auto& [name, service] : Skyvane::Services())
        AddRequiredView(
            name, [service = service] { return service->Ready(); }, nullptr,
            std::numeric_limits<int>::min() + 5);
}

void SkyvaneDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "Log Default Variables", [] { Skyvane::Instance().LogDefaultVariables(); }, 1);
    AddOptionalButton(
        "Log Cached Variables", [] { Skyvane::Instance().LogCachedVariables(); }, 2);
}

}  // namespace QuorvaleGames::SkyvaneModule
