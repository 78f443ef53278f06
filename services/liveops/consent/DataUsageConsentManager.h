#pragma once
// DataUsageConsentManager, the consent module. Its start starts localisation
// (not awaited) and, when the configuration asks for the in-game popup, the
// privacy popup module (waiting for its answer, whatever it is). Then it
// looks the player's region up (at most 7 s of real time, context
// "DataUsageConsentManager") and, online, starts the consent platform; when
// the platform asks, its first layer collects the answer, otherwise (and
// offline) the game's own prompt is shown once while no answer is stored.
//
// The stored answer ("userConsent") is what the ad adapter and the SDK
// bridges read. The first layer stores what the player chose: Yes when every
// service consent was granted, No when any was refused (or everything
// denied); a dismissal without an answer keeps the stored value, so an
// undecided player is asked again at the next launch. A failed lookup counts
// as the consent region (as the lookup's own "eea or unknown" reply does), so
// an offline player there is never reported to the SDKs as outside it.
//
// A simulated device (a headless run) answers the lookup itself from its
// profile's region once AnswerLookupFromDevice is called: a run never asks an
// outside host where the machine running it is, and stays repeatable.
//
// The start reports FailedToInitialize when the lookup has failed by the time
// the answer is in, else Initialized. Main thread only; the platform's
// dismissals are re-posted to it.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/web/WebOperation.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "platform/consent/ConsentPlatform.h"
#include "services/liveops/consent/DataUsageConsentConfig.h"
#include "services/liveops/ui/PrefabTemplate.h"

namespace QuorvaleGames::DataUsageConsent {

enum class UserResponse { Unknown = 0, Yes = 1, No = 2 };
constexpr auto EnumNames(UserResponse) {
    using E = engine::EnumEntry<UserResponse>;
    return std::array{E{UserResponse::Unknown, "Unknown"}, E{UserResponse::Yes, "Yes"},
                      E{UserResponse::No, "No"}};
}

enum class UserAdTrackingState { Unknown = 0, NotAllowed = 1, Allowed = 2 };
constexpr auto EnumNames(UserAdTrackingState) {
    using E = engine::EnumEntry<UserAdTrackingState>;
    return std::array{E{UserAdTrackingState::Unknown, "Unknown"},
                      E{UserAdTrackingState::NotAllowed, "NotAllowed"},
                      E{UserAdTrackingState::Allowed, "Allowed"}};
}

class DataUsageConsentDebugger;

class DataUsageConsentManager
    : public Rigwright::Module<DataUsageConsentManager, DataUsageConsentConfig,
                               DataUsageConsentDebugger> {
public:
    using Area = DataUsageConsentConfig::Area;
    using CmpAnswers = engine::OrderedMap<std::string, engine::Value>;

    /// The named time-out bounding the region lookup, and its seconds.
    static constexpr const char* TimeoutContext = "DataUsageConsentManager";
    static constexpr float LookupTimeoutSeconds = 7;
    /// Saved-preference keys.
    static constexpr const char* UserConsentKey = "userConsent";
    static constexpr const char* CmpRequiredKey = "isCmpRequired";

    DataUsageConsentManager();
    using Module::Initialize;

    // ---- the stored answer ----
    /// "userConsent" (absent: Unknown).
    [[nodiscard]] static UserResponse UserConsent();
    /// Stores `answer` and logs "Set user consent: <answer>".
    static void SetUserConsent(UserResponse answer);
    [[nodiscard]] static UserAdTrackingState UserAdTracking();

    // ---- the region ----
    [[nodiscard]] static Area CurrentArea() { return Instance().area_; }
    [[nodiscard]] static bool IsGDPRRequired() { return CurrentArea() == Area::EuropeEconomicArea; }
    [[nodiscard]] static bool IsCCPARequired() { return CurrentArea() == Area::California; }
    /// The region lookup failed (the area then counts as the consent region).
    [[nodiscard]] static bool GDPRFailure() { return Instance().gdprFailure_; }
    /// From now on the lookup's reply is the one the configured source would
    /// give for the device profile's region (ISO country code, "US-CA" for
    /// California) instead of a web request; offline it still fails with
    /// "No internet". Holds for this launch only.
    static void AnswerLookupFromDevice() { Instance().lookupFromDevice_ = true; }

    // ---- the consent platform ----
    /// The platform asked for consent on this device once, and the consent region applies.
    [[nodiscard]] static bool IsCmpEverRequired();
    static void SetIsCmpEverRequired(bool required);
    /// Opens the platform's second layer when IsCmpEverRequired; false (nothing shown) otherwise.
    static bool ShowConsentFormInSettings();
    /// The platform's recorded answers: "Result" and each service's status by template id.
    [[nodiscard]] static const std::optional<CmpAnswers>& CmpAnalytics() {
        return Instance().cmpAnalytics_;
    }
    static void SetCmpAnalytics(std::optional<CmpAnswers> answers) {
        Instance().cmpAnalytics_ = std::move(answers);
    }
    /// Online: starts the consent platform and returns true; offline false.
    bool CmpConsentCycle();
    [[nodiscard]] static bool ValidateCmpConfiguration();

    // ---- policy and terms ----
    /// The in-game popup when configured and the privacy module started
    /// successfully; otherwise the configured address in the system browser.
    static void OpenPrivacyPolicy();
    static void OpenTermsAndConditions();

    // ---- load hooks ----
    /// Right after the first scene: "DataUsageConsentManager" asks for the
    /// debug page and starts when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void Continue();
    // Region lookup.
    void StartRegionLookup();
    void OnLookupCompleted(const engine::WebOperation& operation);
    void OnLookupTimeout();
    void ReadLookupReply(const std::string& reply);
    void FailLookup(const std::string& reason);
    void StopListeningForTimeout();
    [[nodiscard]] engine::Delegate<void()> TimeoutHandler();
    // Consent platform.
    void StartConsentPlatform();
    void ShowFirstLayer();
    void OnFirstLayerDismissed(const std::optional<platform::ConsentAnswer>& answer);
    static void RecordAnswer(const char* tag, const std::optional<platform::ConsentAnswer>& answer);
    // The game's own prompt.
    void RunRegularCycle();
    engine::Routine ContinueWithUserResponse();
    void RequestTrackingAuthorization(const std::function<void()>& then);
    void EndStart();

    Utilities::Logger* logger_;
    Rigwright::ResultSetter setResult_;
    bool waitingForTracking_ = true;
    Area area_ = Area::Safe;
    bool gdprFailure_ = false;
    bool lookupFromDevice_ = false;
    std::optional<CmpAnswers> cmpAnalytics_;
    /// The lookup in flight; its completion is ignored once it is reset.
    std::shared_ptr<engine::WebOperation> lookup_;
    engine::RoutineHandle prompt_;
    engine::Ref<engine::GameObject> promptObject_;
    Rigwright::PrefabTemplate promptTemplate_;
};

class DataUsageConsentDebugger
    : public Rigwright::ModuleDebugger<DataUsageConsentDebugger, DataUsageConsentManager,
                                       DataUsageConsentConfig> {
public:
    DataUsageConsentDebugger() = default;

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::DataUsageConsent
