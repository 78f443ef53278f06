/*
 * Races the platform bridge against the start-up time-out and turns typed reads into calls on the
 * platform SDK. Whichever of the two ends first removes the time-out listener and answers through
 * the stored result setter. A read first looks up the module's default, which both decides whether
 * the key is known and serves as the fall-back handed to the SDK. Integer and enum reads take an
 * extra range check, since they are read as 64 bits.
 */
#include "services/liveops/remoteconfig/AdmostRemoteConfigService.h"

#include <limits>
#include <utility>

#include "engine/core/Delegate.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "platform/adplatform/AdPlatformSdk.h"
#include "services/liveops/bridges/ConsentGatedBridges.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

namespace QuorvaleGames::SkyvaneModule {

using platform::AdPlatformSdk;
using Rigwright::TimeoutManager;

AdmostRemoteConfigService::AdmostRemoteConfigService()
    : logger_(&Utilities::LogManager::GetLogger("Skyvane-Admost")) {}

void AdmostRemoteConfigService::RegisterToModule() {
    Skyvane::RegisterService(Name, Instance());
}

void AdmostRemoteConfigService::Initialize(Rigwright::ResultSetter setResult) {
    initResult_ = std::move(setResult);
    // Listening starts before the bridge is asked: a bridge that is already ready may call back at
    // once, and its StopListening would then run before there was anything to remove, leaving the
    // listener behind.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &AdmostRemoteConfigService::OnTimeout));
    Rigwright::QVAdmostBridge::Instance().WhenReady([this](Result result) {
        StopListening();
        initResult_(result);
    });
}

void AdmostRemoteConfigService::OnTimeout() {
    StopListening();
    logger_->Error("Timeout");
    initResult_(Result::FailedToInitialize);
}

void AdmostRemoteConfigService::StopListening() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            TimeoutManager::InitializationContext,
            engine::Delegate<void()>(this, &AdmostRemoteConfigService::OnTimeout));
}

std::optional<engine::Value> AdmostRemoteConfigService::GetValue(RemoteValueType type,
                                                                 const std::string& key) const {
    // A key without a default ends here with DefaultOf's Error line, and the platform is not
    // asked.
    const auto found = DefaultOf(*logger_, key);
    if (!found) return std::nullopt;
    const auto& def = *found;
    switch (type) {
        // An enum's stored form is its 32-bit number.
        case RemoteValueType::Enum:
        case RemoteValueType::Int32:
            return Int32Read(key, def);
        case RemoteValueType::Bool:
            return engine::Value(AdPlatformSdk::GetRemoteConfigBool(key, def.Get<bool>()));
        case RemoteValueType::Int64:
            return engine::Value(AdPlatformSdk::GetRemoteConfigLong(key, def.AsInt64()));
        case RemoteValueType::Float:
            return engine::Value(
                static_cast<float>(AdPlatformSdk::GetRemoteConfigDouble(key, def.AsDouble())));
        case RemoteValueType::Double:
            return engine::Value(AdPlatformSdk::GetRemoteConfigDouble(key, def.AsDouble()));
        case RemoteValueType::String:
        case RemoteValueType::Json:
            // Both text kinds leave the switch for the string read below, where a null default is
            // passed as an empty string.
            break;
    }
    return engine::Value(
        AdPlatformSdk::GetRemoteConfigString(key, def.IsNull() ? std::string() : def.ToString()));
}

engine::Value AdmostRemoteConfigService::Int32Read(const std::string& key,
                                                   const engine::Value& defaultValue) const {
    // Read wide, checked, then narrowed. With a default of 10, a platform value of 3000000000 is
    // above 2147483647, so 10 is returned; a bare cast would have given -1294967296.
    const auto value = AdPlatformSdk::GetRemoteConfigLong(key, defaultValue.AsInt64());
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        // Its low bits would be some other number: the default stays.
        logger_->ErrorFormat("{0} value {1} doesn't fit a 32-bit integer. Keeping the default.",
                             key, value);
        return engine::Value(static_cast<std::int32_t>(defaultValue.AsInt64()));
    }
    return engine::Value(static_cast<std::int32_t>(value));
}

}  // namespace QuorvaleGames::SkyvaneModule
