/*
 * Decides which consent rules apply to the player and obtains a consent answer, then reports the
 * module's start as done. Initialize leads to Continue, which sets two things going side by side:
 * the region lookup, which writes area_ and gdprFailure_, and the consent flow, which ends in
 * EndStart. The flow does not wait for the lookup, so EndStart reports whatever gdprFailure_ holds
 * at that moment. The consent platform is tried first when online; RunRegularCycle is the common
 * fallback when it is missing, fails or has nothing to collect. The stored preference links
 * launches: once it is Yes or No, the game's own prompt is skipped.
 */
#include "services/liveops/consent/DataUsageConsentManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Delegate.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/web/WebRequest.h"
#include "foundation/framework/Reachability.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "foundation/runtime/RoutineManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "foundation/text/Format.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/privacy/PrivacyPolicy.h"

namespace QuorvaleGames::DataUsageConsent {

using PrivacyPolicyPopup::PrivacyPolicy;
using Rigwright::InitializationResult;
using Rigwright::TimeoutManager;

namespace {

/// Where the built-in prompt takes its texts from.
constexpr const char* PromptTextsPath = "Data/ConsentPromptTexts";

/// Countries whose players the consent rules cover: the European Economic
/// Area, and the United Kingdom and Switzerland, which follow its rules.
constexpr std::array<std::string_view, 32> ConsentCountries = {
    "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU",
    "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

std::string Upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The reply `source` would give a device in `region` ("DE", "US-CA"); a
/// simulated device has no age gate to tell.
std::string DeviceRegionReply(DataUsageConsentConfig::EEAUrl source, const std::string& region) {
    // Upper-casing first makes the comparisons below independent of case: "us-ca" becomes "US-CA",
    // the dash is at 2, and the parts are "US" and "CA".
    const auto code = Upper(region);
    const auto dash = code.find('-');
    // Without a dash, find returns npos and substr(0, npos) keeps the whole text, so "DE" gives
    // country "DE".
    const auto country = code.substr(0, dash);
    // The npos case needs its own branch: npos + 1 wraps to 0, and substr(0) would return the
    // country again as the subdivision.
    const auto subdivision = dash == std::string::npos ? std::string() : code.substr(dash + 1);
    const bool consentRules = std::find(ConsentCountries.begin(), ConsentCountries.end(),
                                        country) != ConsentCountries.end();
    // This form carries one flag only, so "US-CA" yields false here and is later read as Safe;
    // California can be told apart only through the other source.
    if (source == DataUsageConsentConfig::EEAUrl::Google)
        return nlohmann::json{{"is_request_in_eea_or_unknown", consentRules}}.dump();
    const bool california = country == "US" && subdivision == "CA";
    // The consent countries are tested first, then California. "FR" gives "GDPR", "US-CA" gives
    // "CCPA", and "US-NY" or an empty region gives "NONE", which ReadLookupReply turns into Safe.
    const char* identifier = consentRules ? "GDPR" : california ? "CCPA" : "NONE";
    return nlohmann::json{{"identifier", identifier}, {"country", country}, {"region", subdivision}}
        .dump();
}

}  // namespace

// The logger belongs to LogManager; only its address is kept here, and it is set before any method
// can log through it.
DataUsageConsentManager::DataUsageConsentManager()
    : logger_(&Utilities::LogManager::GetLogger("DataUsageConsentManager")) {}

// ---- the stored answer ------------------------------------------------------------------

UserResponse DataUsageConsentManager::UserConsent() {
    // The enum's number is what is stored, so the values of UserResponse must not be renumbered: a
    // saved 2 has to go on meaning No. The default 0 makes a missing key read as Unknown.
    return static_cast<UserResponse>(engine::Preferences::GetInt(UserConsentKey, 0));
}

void DataUsageConsentManager::SetUserConsent(UserResponse answer) {
    engine::Preferences::SetInt(UserConsentKey, static_cast<int>(answer));
    engine::Preferences::Checkpoint();  // the player's answer is not asked for twice
    Instance().logger_->InfoFormat("Set user consent: {0}", engine::EnumToString(answer));
}

UserAdTrackingState DataUsageConsentManager::UserAdTracking() {
    // Nothing on this platform asks for tracking authorisation.
    return UserAdTrackingState::Unknown;
}

// ---- the consent platform ---------------------------------------------------------------

bool DataUsageConsentManager::IsCmpEverRequired() {
    // Both halves are needed: the stored flag outlives a launch, while the area is found anew in
    // each one. With a stored 1 and a current area of Safe the result is false. As area_ starts as
    // Safe, it is also false until a lookup has set the area.
    return engine::Preferences::GetInt(CmpRequiredKey, 0) == 1 && IsGDPRRequired();
}

void DataUsageConsentManager::SetIsCmpEverRequired(bool required) {
    engine::Preferences::SetInt(CmpRequiredKey, required ? 1 : 0);
}

bool DataUsageConsentManager::ShowConsentFormInSettings() {
    if (!IsCmpEverRequired()) return false;
    auto* platform = platform::ConsentPlatform::Instance();
    if (!platform) {
        engine::LogError(
            "[DATAUSAGECONSENTMANAGER] The consent platform's instance is missing: "
            "its second layer is not shown.");
        // True here means that the consent platform's settings apply to this player, not that a
        // layer has opened; the missing instance is only logged.
        return true;
    }
    // The answer is copied into the queued lambda because the callback receives just a reference,
    // which need not outlive the call. Queuing matters because RecordAnswer changes cmpAnalytics_,
    // which is unguarded and belongs to the main thread.
    platform->ShowSecondLayer(true, [](const std::optional<platform::ConsentAnswer>& answer) {
        Rigwright::MainThreadDispatcher::Instance()->Enqueue(
            [answer] { RecordAnswer("Second", answer); });
    });
    return true;
}

// Reachability is the whole check; no configuration value is examined.
bool DataUsageConsentManager::ValidateCmpConfiguration() {
    return Rigwright::ReachabilitySeam::IsReachable();
}

bool DataUsageConsentManager::CmpConsentCycle() {
    if (!ValidateCmpConfiguration()) return false;
    // The true returned next says only that the platform was asked to start. How it went comes
    // through the callbacks given in StartConsentPlatform.
    StartConsentPlatform();
    return true;
}

// ---- policy and terms -------------------------------------------------------------------

void DataUsageConsentManager::OpenPrivacyPolicy() {
    const auto config = Config();
    // Until the privacy module is ready, the popup is passed over and the browser is used, so the
    // policy can be opened early in the start too. Without a configuration nothing opens.
    if (config && config->InGamePopUp && PrivacyPolicy::Instance().Ready())
        return static_cast<void>(PrivacyPolicy::ShowPrivacyPopup());
    if (config) engine::Application::OpenURL(config->PrivacyPolicyURL);
}

void DataUsageConsentManager::OpenTermsAndConditions() {
    const auto config = Config();
    // The same choice as in OpenPrivacyPolicy, made at each call, so the first call may go to the
    // browser and a later one to the popup.
    if (config && config->InGamePopUp && PrivacyPolicy::Instance().Ready())
        return static_cast<void>(PrivacyPolicy::ShowTermsAndConditions());
    if (config) engine::Application::OpenURL(config->TermsAndConditionsURL);
}

// ---- load hooks -------------------------------------------------------------------------

void DataUsageConsentManager::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::AfterFirstScene, "DataUsageConsentManager", [] { OnLoad(); });
}

void DataUsageConsentManager::OnLoad() {
    InitializeOnLoad();
}

// ---- the start --------------------------------------------------------------------------

void DataUsageConsentManager::Initialize(Rigwright::ResultSetter setResult) {
    // Kept because the outcome is known only after callbacks and perhaps a prompt; EndStart hands
    // it over.
    setResult_ = std::move(setResult);
    if (auto localisation = Localization::Linguara::Instance()) localisation->Initialize();
    // Built while the region is looked up, for the prompt that may follow.
    if (!Config()->promptTemplate) promptTemplate_.Load(Config()->promptTemplateAddress);
    // Without the in-game popup there is nothing to wait for, so the rest of the start runs within
    // this call.
    if (!Config()->InGamePopUp) return Continue();
    auto& privacy = PrivacyPolicy::Instance();
    privacy.Initialize();
    // The result is dropped on purpose: a privacy module that failed must not hold up the consent
    // question, and OpenPrivacyPolicy checks Ready for itself.
    privacy.WhenReady([this](InitializationResult) { Continue(); });
}

void DataUsageConsentManager::Continue() {
    // The context has to exist before StartRegionLookup begins listening on it.
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->CreateContext(TimeoutContext, LookupTimeoutSeconds);
    // Returns without waiting for a web reply. Offline it fails on the spot, so area_ and
    // gdprFailure_ are already set when RunRegularCycle runs below, and the start then ends as
    // FailedToInitialize even if the player answers the prompt.
    StartRegionLookup();
    if (Rigwright::ReachabilitySeam::IsReachable())
        StartConsentPlatform();
    else
        RunRegularCycle();
}

void DataUsageConsentManager::EndStart() {
    // The setter is empty when the flow was entered without Initialize, for example through
    // CmpConsentCycle on its own. A lookup still in flight has not set gdprFailure_, so it counts
    // as Initialized here.
    if (setResult_)
        setResult_(gdprFailure_ ? InitializationResult::FailedToInitialize
                                : InitializationResult::Initialized);
}

// ---- region lookup ----------------------------------------------------------------------

engine::Delegate<void()> DataUsageConsentManager::TimeoutHandler() {
    // Starting and stopping the listener both take their delegate from here, so the two calls name
    // the same object and method.
    return engine::Delegate<void()>(this, &DataUsageConsentManager::OnLookupTimeout);
}

void DataUsageConsentManager::StartRegionLookup() {
    logger_->Debug("Checking connection...");
    // Tested before the device branch too, so a simulated device that is offline takes the same
    // failure path as a real one.
    if (!Rigwright::ReachabilitySeam::IsReachable()) return FailLookup("No internet");
    logger_->Debug("Connected to network!");
    logger_->Debug("Request geolocation check for EEA");
    const auto config = Config();
    // The device's reply is built in the configured source's own format and goes through the same
    // parser as a web reply. Nothing is in flight afterwards, so no time-out is started.
    if (lookupFromDevice_)
        return ReadLookupReply(
            DeviceRegionReply(config->EEADetection, engine::Engine::Get().Device().region));
    const bool vendor = config->EEADetection == DataUsageConsentConfig::EEAUrl::EngineVendor;
    const std::string url = vendor ? config->EngineVendorLookupHost + "/api/v1/user-lookup"
                                   : config->GoogleLookupHost + "/getconfig/pubvendors";
    // An exception while the request is being made becomes a failed lookup rather than ending the
    // start, and it returns before any time-out is listened for.
    try {
        // The reply is read as UTF-8 text; the completion arrives on the main thread.
        lookup_ = engine::WebRequest::Get(url).Send(
            [this](const engine::WebOperation& operation) { OnLookupCompleted(operation); });
    } catch (const std::exception& e) {
        return FailLookup(std::string("Request error - ") + e.what());
    }
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StartListeningForTimeout(TimeoutContext, TimeoutHandler());
}

void DataUsageConsentManager::OnLookupCompleted(const engine::WebOperation& operation) {
    if (!lookup_ || lookup_.get() != &operation) return;  // unsubscribed: a late reply
    lookup_.reset();
    // The reply has arrived, so the time-out must no longer fire: OnLookupTimeout would overwrite
    // the area with a failure.
    StopListeningForTimeout();
    const auto response = operation.Response();
    if (!response.Succeeded()) {
        // The transport may give no error text; the name of the result then stands in, so the log
        // line still has a reason.
        const auto error =
            response.error.empty() ? engine::EnumToString(response.result) : response.error;
        return FailLookup(foundation::Format("Request error - {0} with {1}", error,
                                             engine::EnumToString(Config()->EEADetection)));
    }
    ReadLookupReply(response.text());
}

// Turns a reply into area_. Malformed JSON, a missing key and a value of the wrong type all throw
// from the JSON library and end in FailLookup. The area is assigned only after the needed field
// has been read, so a bad reply cannot leave a guess behind.
void DataUsageConsentManager::ReadLookupReply(const std::string& reply) {
    try {
        const auto json = nlohmann::json::parse(reply);
        switch (Config()->EEADetection) {
            case DataUsageConsentConfig::EEAUrl::Google: {
                const bool eea = json.at("is_request_in_eea_or_unknown").get<bool>();
                logger_->Info("Request Finished (" + reply + ")");
                area_ = eea ? Area::EuropeEconomicArea : Area::Safe;
                logger_->Info(eea ? "Current Area is EEA" : "Current Area is Safe");
                break;
            }
            case DataUsageConsentConfig::EEAUrl::EngineVendor: {
                // Upper-cased so that "gdpr" and "GDPR" are treated alike.
                const auto identifier = Upper(json.at("identifier").get<std::string>());
                logger_->Info("Request Finished (" + reply + ")");
                if (identifier == "GDPR") {
                    area_ = Area::EuropeEconomicArea;
                    logger_->Info("Current Area is EEA");
                } else if (identifier == "CCPA") {
                    area_ = Area::California;
                    logger_->Info("Current Area is California");
                } else {
                    // Any other identifier lands here, "NONE" included; an unfamiliar value is
                    // therefore not treated as a failure.
                    area_ = Area::Safe;
                    logger_->Info("Current Area is Safe");
                }
                break;
            }
        }
        // Reached only when nothing threw, so it clears the mark of an earlier failed lookup
        // together with the new area.
        gdprFailure_ = false;
    } catch (const std::exception& e) {
        FailLookup(e.what());
    }
}

void DataUsageConsentManager::OnLookupTimeout() {
    StopListeningForTimeout();
    // With lookup_ empty, the first check in OnLookupCompleted turns the late completion away, so
    // it cannot replace the failure recorded next.
    lookup_.reset();  // a reply arriving later is ignored
    FailLookup("request time out");
}

void DataUsageConsentManager::FailLookup(const std::string& reason) {
    logger_->Error("GDPR fetching failed. Reason: " + reason);
    // Unknown counts as the consent region, as the lookup's own "eea or
    // unknown" answer does: a failure never tells the SDKs the player is outside it.
    area_ = Area::EuropeEconomicArea;
    // A failure does not stop the consent flow. The flag only selects the result in EndStart and
    // is shown through GDPRFailure, while IsGDPRRequired is true from here on.
    gdprFailure_ = true;
}

void DataUsageConsentManager::StopListeningForTimeout() {
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(TimeoutContext, TimeoutHandler());
}

// ---- consent platform -------------------------------------------------------------------

void DataUsageConsentManager::StartConsentPlatform() {
    auto* platform = platform::ConsentPlatform::Instance();
    if (!platform) {
        logger_->Error("The consent platform's instance is missing.");
        // The start must still end, so the game's own prompt takes over; the same holds for the
        // error callback below.
        return RunRegularCycle();
    }
    platform->Start(
        [this](bool mustCollect) {
            if (mustCollect) {
                // Set before the layer opens, so the settings entry stays available whatever the
                // player then does with the layer, including closing it without an answer.
                SetIsCmpEverRequired(true);
                return ShowFirstLayer();
            }
            // The stored flag only chooses the wording of the log line; both cases go on to the
            // regular cycle.
            logger_->Info(std::string("Consent is not to be collected: ") +
                          (IsCmpEverRequired() ? "CMP WAS ASKED BEFORE" : "DID NOT NEED EVER"));
            RunRegularCycle();
        },
        [this](const std::string& message) {
            logger_->Error(message);
            RunRegularCycle();
        });
}

void DataUsageConsentManager::ShowFirstLayer() {
    auto* platform = platform::ConsentPlatform::Instance();
    if (!platform) {
        engine::LogError(
            "[DATAUSAGECONSENTMANAGER] The consent platform's instance is missing: "
            "its first layer is not shown.");
        // Without the platform's screen the game's own prompt asks instead.
        return RunRegularCycle();
    }
    // The callback's answer is copied into the queued lambda, since the reference need not last
    // until the main thread gets to it.
    platform->ShowFirstLayer(Config()->CmpLayout,
                             [this](const std::optional<platform::ConsentAnswer>& answer) {
                                 // Any thread: handled on the main thread.
                                 Rigwright::MainThreadDispatcher::Instance()->Enqueue(
                                     [this, answer] { OnFirstLayerDismissed(answer); });
                             });
}

void DataUsageConsentManager::OnFirstLayerDismissed(
    const std::optional<platform::ConsentAnswer>& answer) {
    RecordAnswer("First", answer);
    // Read before SetUserConsent below replaces it. Read afterwards, an undecided player who has
    // just answered would look like one who had decided earlier, and the tracking request would be
    // skipped.
    const auto remembered = UserConsent();
    // A dismissal without an answer stores nothing, yet still goes on to end the start.
    if (answer) {
        // What the player chose: refusing any service, or everything, is a No.
        const bool refused =
            answer->userInteraction == platform::ConsentInteraction::DenyAll ||
            std::any_of(answer->consents.begin(), answer->consents.end(),
                        [](const platform::ServiceConsent& c) { return !c.status; });
        // One refusal is enough: services answered true, true, false store No, and DenyAll stores
        // No without looking at the single services.
        SetUserConsent(refused ? UserResponse::No : UserResponse::Yes);
    }
    // A player who had decided before this layer goes straight to the end; one who was undecided
    // passes through the tracking request first. Either way EndStart is reached once.
    if (remembered != UserResponse::Unknown) return EndStart();
    RequestTrackingAuthorization([this] { EndStart(); });
}

void DataUsageConsentManager::RecordAnswer(const char* tag,
                                           const std::optional<platform::ConsentAnswer>& answer) {
    const std::string prefix = std::string("[DATAUSAGECONSENTMANAGER] ") + tag + " Callback: ";
    // A missing answer is logged and leaves the answers recorded so far untouched.
    if (!answer) return engine::Log(engine::LogType::Log, prefix + "null response");
    engine::Log(engine::LogType::Log, prefix + answer->ToString());
    auto& analytics = Instance().cmpAnalytics_;
    // The map is created by the first real answer, so an empty CmpAnalytics means that none has
    // been recorded or set.
    if (!analytics) {
        analytics.emplace();
        (*analytics)["Result"] = engine::Value(engine::EnumToString(answer->userInteraction));
    }
    // Entries are keyed by template id: a later answer replaces the status of the services it
    // lists and leaves the others as they were.
    for (const auto& consent : answer->consents)
        (*analytics)[consent.templateId] = engine::Value(consent.status);
}

// ---- the game's own prompt --------------------------------------------------------------

void DataUsageConsentManager::RunRegularCycle() {
    // No counts as an answer just as Yes does; only Unknown leads to the prompt.
    if (const auto consent = UserConsent(); consent != UserResponse::Unknown) {
        logger_->Info("UserConsent is already given: " + engine::EnumToString(consent) +
                      ". Dismissed.");
        return EndStart();
    }
    // Has to come before the routine starts, because it clears waitingForTracking_, which the
    // routine waits on. No follow-up is passed, as the routine itself carries on.
    RequestTrackingAuthorization({});
    prompt_ = Rigwright::Routines::Extensions::Start(ContinueWithUserResponse());
}

// Shows the game's own prompt over several frames if need be: waits for tracking and for the
// prefab, builds the prompt, and leaves the end of the start to its dismissal callback. It works
// on the module's members throughout, so the module must outlive it.
engine::Routine DataUsageConsentManager::ContinueWithUserResponse() {
    logger_->Info("Waiting for user response to ATT Request");
    co_await engine::WaitUntil([this] { return !waitingForTracking_; });
    logger_->Info("ATT response given. Opening in game prompt...");
    // Loading began in Initialize and may still be running when the platform declines quickly or
    // the device is offline.
    if (promptTemplate_.Loading())
        co_await engine::WaitUntil([this] { return !promptTemplate_.Loading(); });
    const auto config = Config();
    // A load error is only logged; the built-in prompt below fills the gap.
    if (!promptTemplate_.Error().empty())
        logger_->Error(promptTemplate_.Error() + " The built-in prompt is shown.");
    engine::Ref<engine::GameObject> prompt = promptTemplate_.Instantiate(config->promptTemplate);
    // Reached when no object came from the template, whether configured or loaded.
    if (!prompt)
        prompt = DetailedConsentView::BuildPrompt(
            engine::Resources::Load<Localization::BaseDataStore>(PromptTextsPath));
    auto view = prompt ? prompt->GetComponent<ConsentPromptViewBase>()
                       : engine::Ref<ConsentPromptViewBase>();
    // Without a view no dismissal could ever arrive and the start would hang, so the useless
    // object is destroyed and the start ended here.
    if (!view) {
        logger_->Error("The consent prompt has no ConsentPromptViewBase: no prompt is shown.");
        if (prompt) engine::Destroy(prompt);
        co_return EndStart();
    }
    view->Set(config);
    // The member is how the dismissal callback finds the object to destroy, since the callback
    // captures only the module.
    promptObject_ = prompt;
    // The prompt is not captured: its own callback must not keep it alive.
    view->OnPromptDismissed = [this] {
        logger_->Info("Dismissed at prompt instantiated at ContinueWithUserResponse");
        // The start is reported before the prompt is destroyed.
        EndStart();
        if (promptObject_) engine::Destroy(promptObject_);
        // Cleared so that the module keeps no reference to a destroyed object.
        promptObject_.Reset();
    };
}

void DataUsageConsentManager::RequestTrackingAuthorization(const std::function<void()>& then) {
    // There is no dialog to wait for, so the request is complete at once and the follow-up runs
    // inside this call; for OnFirstLayerDismissed that means EndStart has run before it returns.
    waitingForTracking_ = false;
    if (then) then();
}

// ---- configuration and debug page -------------------------------------------------------

void DataUsageConsentConfig::Describe(engine::Describer& d) {
    // The base describes its own fields first. The names below are plain strings, so renaming a
    // member does not change the name the describer sees, and a new setting needs a line here to
    // be described.
    StoredModuleConfig::Describe(d);
    d.Field("promptTemplate", promptTemplate);
    d.Field("promptTemplateAddress", promptTemplateAddress);
    d.Field("EEADetection", EEADetection);
    d.Field("InGamePopUp", InGamePopUp);
    d.Field("UseNativeTexts", UseNativeTexts);
    d.Field("AgeRestriction", AgeRestriction);
    d.Field("CompanyName", CompanyName);
    d.Field("PrivacyPolicyURL", PrivacyPolicyURL);
    d.Field("TermsAndConditionsURL", TermsAndConditionsURL);
    d.Field("CmpLayout", CmpLayout);
    d.Field("UsageDescription", UsageDescription);
    d.Field("GoogleLookupHost", GoogleLookupHost);
    d.Field("EngineVendorLookupHost", EngineVendorLookupHost);
}

// The views are given as functions, so each value is read when the view asks for it and follows
// the lookup and the answer as they change.
void DataUsageConsentDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    using M = DataUsageConsentManager;
    AddRequiredView(
        "UserConsent", [] { return engine::EnumToString(M::UserConsent()); }, nullptr, 0);
    AddRequiredView(
        "UserAdTracking", [] { return engine::EnumToString(M::UserAdTracking()); }, nullptr, 0);
    AddRequiredView(
        "IsGDPRRequired", [] { return M::IsGDPRRequired(); }, nullptr, 0);
    AddRequiredView(
        "IsCCPARequired", [] { return M::IsCCPARequired(); }, nullptr, 0);
    AddRequiredView(
        "GDPRFailure", [] { return M::GDPRFailure(); }, nullptr, 0);
}

// The buttons write through SetUserConsent, so each press is saved and logged like a real answer.
void DataUsageConsentDebugger::InitializeOptionalParameters() {
    using M = DataUsageConsentManager;
    AddOptionalButton(
        "SetUserConsentToYes", [] { M::SetUserConsent(UserResponse::Yes); }, 0);
    AddOptionalButton(
        "SetUserConsentToNo", [] { M::SetUserConsent(UserResponse::No); }, 0);
    // Unknown is stored as 0, which reads the same as a missing key, so the next regular cycle
    // shows the prompt again.
    AddOptionalButton(
        "SetUserConsentToUnknown", [] { M::SetUserConsent(UserResponse::Unknown); }, 0);
}

}  // namespace QuorvaleGames::DataUsageConsent
