/*
 * Brings the cloud service up in one coroutine and serves typed reads from it or from the module's
 * defaults. The bridge's answer starts Configure, whose steps run in a fixed order: settings,
 * defaults, fetch, activation. Two flags link the start to the reads: one says that the defaults
 * step has ended, the other that the start was aborted, and GetValue asks the service only when
 * the first is set and the second is not. Time-out, bridge failure and step failure all meet in
 * Abort.
 */
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"

namespace QuorvaleGames::SkyvaneModule {
namespace {

using platform::CloudRemoteConfig;
using Rigwright::TimeoutManager;

// Both limits are accepted: 2147483647 passes and 2147483648 throws, so an oversized value is
// reported instead of being wrapped to another number.
std::int32_t ToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw engine::InvalidCastException("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(value);
}

// Infinity and NaN pass through, as a float can hold them. A finite 1e39 lies beyond the largest
// float, about 3.4e38, and throws, because the cast would be undefined there.
float ToSingle(double value) {
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        throw engine::InvalidCastException("Value was either too large or too small for a Single.");
    return static_cast<float>(value);
}

/// The service's value as `type`; throws when it does not convert.
engine::Value Converted(RemoteValueType type, const CloudRemoteConfig::ConfigValue& value) {
    switch (type) {
        case RemoteValueType::Bool:
            return engine::Value(value.BooleanValue());
        case RemoteValueType::Int64:
            return engine::Value(value.LongValue());
        case RemoteValueType::Int32:
            return engine::Value(ToInt32(value.LongValue()));
        case RemoteValueType::Float:
            return engine::Value(ToSingle(value.DoubleValue()));
        case RemoteValueType::Double:
            return engine::Value(value.DoubleValue());
        // The next launch's binding resets an enum cached in this form.
        case RemoteValueType::Enum:
            return engine::Value(value.LongValue());
        case RemoteValueType::String:
        case RemoteValueType::Json:
            return engine::Value(value.StringValue());
    }
    // Reached only by a type outside the cases above, which is read as text.
    return engine::Value(value.StringValue());
}

}  // namespace

std::optional<engine::Value> DefaultOf(const Utilities::ILog& logger, const std::string& key) {
    const auto& defaults = Skyvane::Instance().DefaultRemoteVariables();
    // Presence of the key decides, not its value: a null default is still returned as a value, and
    // only an unknown key gives none.
    if (const auto found = defaults.find(key); found != defaults.end()) return found->second;
    logger.Error(key + " isn't in defaultValues dictionary. Returning\"default\"...");
    return std::nullopt;
}

FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : logger_(&Utilities::LogManager::GetLogger("Skyvane-Firebase")) {}

void FirebaseRemoteConfigService::RegisterToModule() {
    Skyvane::RegisterService(Name, Instance());
}

std::shared_ptr<FirebaseRemoteConfigServiceConfig> FirebaseRemoteConfigService::ServiceConfig() {
    // A loaded asset is kept for later calls. When loading finds none, config_ stays empty, so the
    // next call tries again and each caller gets its own object with the built-in values.
    if (!config_) config_ = Rigwright::QVUtility::LoadConfig<FirebaseRemoteConfigServiceConfig>();
    if (!config_) return std::make_shared<FirebaseRemoteConfigServiceConfig>();
    return config_;
}

// ---- start ------------------------------------------------------------------------------

void FirebaseRemoteConfigService::Initialize(Rigwright::ResultSetter setResult) {
    initResult_ = std::move(setResult);
    // Registered before the bridge is asked, because a bridge that has already failed may answer
    // at once; Abort must find this listener in place to remove it.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &FirebaseRemoteConfigService::OnTimeout));
    Rigwright::QVFirebaseBridge::Instance().WhenReady(
        [this](Result result) { OnBridgeReady(result); });
}

void FirebaseRemoteConfigService::OnBridgeReady(Result result) {
    // Only this result stops the start; any other goes on to configure the service.
    if (result == Result::FailedToInitialize) return Abort("Firebase is failed to initialize");
    Rigwright::Routines::Extensions::Start(Configure());
}

engine::Routine FirebaseRemoteConfigService::Configure() {
    using Config = FirebaseRemoteConfigServiceConfig;
    try {
        const auto settings = ServiceConfig();
        logger_->Debug("Set config settings");
        // Each step has its own try block, so a throw ends that step alone and the next one still
        // runs. Its failure is remembered in abortActivation_, which is tested further down.
        try {
            auto step = CloudRemoteConfig::SetConfigSettingsAsync(
                Config::Milliseconds(settings->fetchTimeout), MinimumFetchIntervalMs);
            co_await step;
        } catch (const std::exception& e) {
            StepFailed(e, "SetConfigSettings");
        }
        logger_->Debug("Set defaults");
        try {
            // The copied pairs live in the coroutine's frame until the step has been awaited, so
            // they outlast the suspension whatever happens to the module's map meanwhile.
            std::vector<std::pair<std::string, engine::Value>> defaults;
            for (const auto& [key, value] : Skyvane::Instance().DefaultRemoteVariables())
                defaults.emplace_back(key, value);
            auto step = CloudRemoteConfig::SetDefaultsAsync(defaults);
            co_await step;
        } catch (const std::exception& e) {
            StepFailed(e, "SetDefaults");
        }
        // Ended, well or not: reads may go to the service from now on.
        firebaseDefaultConfigReady_ = true;
        logger_->Debug("Fetch configurations");
        try {
            auto step =
                CloudRemoteConfig::FetchAsync(Config::Milliseconds(settings->fetchCacheDuration));
            co_await step;
        } catch (const std::exception& e) {
            StepFailed(e, "Fetch");
        }
        // The flag may have been set by a failed step or by a time-out that fired during an await.
        // If SetDefaults throws, for example, the fetch still runs but its result is not
        // activated.
        if (!abortActivation_) {
            logger_->Debug("Activate configurations");
            try {
                auto step = CloudRemoteConfig::ActivateAsync();
                co_await step;
            } catch (const std::exception& e) {
                StepFailed(e, "ActivateFirebase");
            }
        }
        // An aborted start has already answered FailedToInitialize: it does
        // not report success on top of that.
        if (abortActivation_) co_return;
        logger_->Info("Initialization complete...");
        // Must come before the success is reported: a time-out arriving later would call Abort and
        // turn every following read back to the defaults.
        StopListening();
        initResult_(Result::Initialized);
    } catch (const std::exception& e) {
        // Catches what is thrown outside the steps' own blocks, such as a failure while loading
        // the settings.
        engine::LogException(e);
        Abort("Error occured while ConfigureFirebase");
    }
}

void FirebaseRemoteConfigService::StepFailed(const std::exception& e, const char* stepName) {
    engine::LogException(e);
    Abort(std::string("Error occured while ") + stepName);
}

void FirebaseRemoteConfigService::OnTimeout() {
    Abort("Timeout");
}

void FirebaseRemoteConfigService::Abort(const std::string& message) {
    // The flag is set before the result goes out, so a caller that reads a value from inside the
    // result callback already gets the default. Nothing in this class clears it again, so an abort
    // lasts as long as the object.
    StopListening();
    abortActivation_ = true;
    logger_->Error(message);
    initResult_(Result::FailedToInitialize);
}

void FirebaseRemoteConfigService::StopListening() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &FirebaseRemoteConfigService::OnTimeout));
}

// ---- values -----------------------------------------------------------------------------

std::optional<engine::Value> FirebaseRemoteConfigService::GetValue(RemoteValueType type,
                                                                   const std::string& key) const {
    // Reads may reach the service before the fetch and activation have finished, since the
    // defaults step alone opens the way. An abort closes it again, even when some steps succeeded.
    if (!firebaseDefaultConfigReady_ || abortActivation_) return DefaultOf(*logger_, key);
    // The failure is logged far from here: its text names the key it was read for.
    const auto named = [&key](const engine::Exception& e) {
        return e.Message() + " (remote key \"" + key + "\")";
    };
    try {
        return Converted(type, CloudRemoteConfig::GetValue(key));
    } catch (const engine::FormatException& e) {
        // Rethrown as the same type, so a handler for that type still matches. An Int32 read of
        // 5000000000 under the key "lives" ends in the InvalidCastException branch, with (remote
        // key "lives") added to ToInt32's message.
        throw engine::FormatException(named(e));
    } catch (const engine::InvalidCastException& e) {
        throw engine::InvalidCastException(named(e));
    }
}

}  // namespace QuorvaleGames::SkyvaneModule
