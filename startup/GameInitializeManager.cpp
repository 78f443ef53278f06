/*
 * Runs the start-up steps in dependency order while the game scene loads in the background, and
 * lets that scene activate once both are done. Two flows run side by side: a chain of ready
 * callbacks, each starting the next step, and LoadingSceneRoutine, which polls. They meet in the
 * shared progress counter, which grows when a reported name leaves the list of pending modules.
 * Steps that no callback waits for still have to report before the game opens. Reports also feed
 * the analytics, and failures are gathered into one closing event.
 */
#include "startup/GameInitializeManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/AdIdUtility.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LogExtensions.h"
#include "foundation/storage/Packrill.h"
#include "services/ads/core/Adhaven.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/haptics/Vibrator.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/update/Gatewarden.h"
#include "startup/PlayerData.h"
#include "startup/PlayerDataManager.h"

namespace QuorvaleGames::GameUtilities::Managers {

using Rigwright::InitializationResult;
namespace Log = Utilities::Extensions;

namespace {

/// Process-wide progress, reset for every launch.
struct Progress {
    // Grows by one for each name taken off the pending list; the scene load is tracked apart in
    // sceneLoading.
    int finishedSteps = 0;
    float sceneLoading = 0;
};
Progress& SharedProgress() {
    static Progress progress;
    // Statics can outlive a launch; without the reset, old finished steps would count toward the
    // new start and open the scene too early.
    static engine::ResetOnce reset([] { progress = Progress{}; });
    return progress;
}

constexpr double kTickSeconds = 0.1;
constexpr double kStartDelaySeconds = 0.25;

}  // namespace

// The step's name is left out of the parameters because it travels as the event name in
// SendCustom.
engine::OrderedMap<std::string, engine::Value> ModuleInitializationData::Parameters() const {
    engine::OrderedMap<std::string, engine::Value> parameters;
    parameters["InitializationResult"] = engine::Value(Result);
    parameters["Duration"] = engine::Value(Duration);
    return parameters;
}

int GameInitializeManager::InitializationProgress() {
    return SharedProgress().finishedSteps;
}

float GameInitializeManager::SceneLoadingProgress() {
    return SharedProgress().sceneLoading;
}

const std::shared_ptr<GameConfig>& GameInitializeManager::Config() {
    // One configuration for the whole start: the player-data manager's (defaults when missing).
    if (!_config) _config = PlayerDataManager::Config();
    return _config;
}

// ---- engine hooks -------------------------------------------------------------------

void GameInitializeManager::Awake() {
    // The game scene is loaded in Single mode, which unloads the loading scene. This object has to
    // survive that, as its routine and step callbacks are still in use.
    engine::DontDestroyOnLoad(gameObject());
}

void GameInitializeManager::Start() {
    StartRoutine(DelayedStart());
}

engine::Routine GameInitializeManager::DelayedStart() {
    engine::Application::SetTargetFrameRate(engine::Application::displayRefreshRate());
    if (engine::Application::isMobilePlatform()) engine::Application::SetVSyncCount(0);
    co_await engine::WaitRealtime(kStartDelaySeconds);
    AsyncSingletonBehaviour::Initialize();
}

void GameInitializeManager::OnQuit() {
    // Cleared only on quitting, so the flag keeps its value for the whole first session and late
    // callers of WhenFirstSessionDecided get the same answer.
    Models::PlayerData::SetFirstSession(false);
    AsyncSingletonBehaviour::OnQuit();
}

// ---- the chain ------------------------------------------------------------------------

void GameInitializeManager::Initialize(Rigwright::ResultSetter setResult) {
    // Kept until LoadGame, which reports this manager as initialized once the scene may activate.
    SetResult = std::move(setResult);
    InitializationStarted.Invoke();
    const auto& config = Config();
    // The game's own steps join the same pending list, so the scene also waits for each of them to
    // be reported through OnCustomProcessInitializationCompleted.
    modules.insert(modules.end(), config->CustomProcesses.begin(), config->CustomProcesses.end());
    StartRoutine(LoadingSceneRoutine());
    // Each name must match the text EnumToString gives for its ModuleType, because reports remove
    // steps by that text. A name that never matches stays pending and the game scene never
    // activates. The order here is not the running order; the callbacks below set that.
    for (const char* step :
         {"PlayerDataManager", "Skyvane", "PrivacyPolicy", "Pingley", "Packrill", "Gatewarden",
          "DataUsageConsentManager", "Countwise", "Adhaven", "Vibrator"})
        modules.emplace_back(step);
    // Counted once, after both groups are in the list. A step added to the list later would not be
    // part of the total that AllStepsReported compares with.
    totalSteps += static_cast<int>(modules.size());
    chainStartTime = engine::Time::UtcNow();
    RunChain();
}

// Starts module M and, once it is ready, records its report before calling the next link, so
// progress and analytics follow the chain's order. The next link runs whatever the result, which
// means a failed step does not stop the start-up. An empty `then` marks a step nothing else waits
// for.
template <class M>
void GameInitializeManager::StartStep(ModuleType type, Next then) {
    auto& module = M::Instance();
    module.Initialize();
    module.WhenReady([self = engine::RefTo(this), type, then](InitializationResult result) {
        // The module can become ready after this manager is destroyed, so the callback holds a
        // reference it can test rather than a bare pointer.
        if (!self) return;
        self->OnInitializationCompleted(type, result, M::Instance().InitializationDuration());
        if (then) ((*self).*then)();
    });
}

// First link of the chain. It does not go through StartStep because its duration is measured from
// chainStartTime instead of being asked from the module.
void GameInitializeManager::RunChain() {
    auto& playerData = PlayerDataManager::Instance();
    playerData.Initialize();
    playerData.WhenReady([self = engine::RefTo(this)](InitializationResult result) {
        if (!self) return;
        const double seconds = (engine::Time::UtcNow() - self->chainStartTime).TotalSeconds();
        self->OnInitializationCompleted(ModuleType::PlayerDataManager, result, seconds);
        self->OnPlayerDataReady();
    });
}

// Packrill runs on its own from here, while consent carries the chain: remote settings start only
// after the consent step has reported.
void GameInitializeManager::OnPlayerDataReady() {
    StartStep<PackrillModule::Packrill>(ModuleType::Packrill);
    StartStep<DataUsageConsent::DataUsageConsentManager>(ModuleType::DataUsageConsentManager,
                                                         &GameInitializeManager::OnConsentReady);
}

void GameInitializeManager::OnConsentReady() {
    // Registered before Skyvane starts, so the remote values can be in place when OnSkyvaneReady
    // reads this configuration. The scene load has already taken its sceneId by then.
    SkyvaneModule::Skyvane::RegisterConfig(Config());
    StartStep<SkyvaneModule::Skyvane>(ModuleType::Skyvane, &GameInitializeManager::OnSkyvaneReady);
}

void GameInitializeManager::OnSkyvaneReady() {
    CheckAdIdAndOpenDebugMenu();
    // Counts the ads step as finished before it has even started, so a slow ads start cannot hold
    // the scene. RemoveModule guards the count: if the name is already gone, progress does not
    // move.
    if (!Config()->IsAdhavenInitializationEssential && RemoveModule("Adhaven")) IncrementProgress();
    StartStep<VibrationModule::Vibrator>(ModuleType::Vibrator);
    // The chain continues only from the gate's report. While a forced update withholds it, the
    // steps below never start, their names stay pending and the scene stays inactive.
    StartStep<GatewardenModule::Gatewarden>(ModuleType::Gatewarden,
                                            &GameInitializeManager::OnGatewardenReady);
}

void GameInitializeManager::OnGatewardenReady() {
    StartStep<PrivacyPolicyPopup::PrivacyPolicy>(ModuleType::PrivacyPolicy);
    // Reachability is sampled once, here; a connection that appears later does not start the
    // notifications step in this run.
    const bool online = Rigwright::InternetConnectionManager::NetworkReachability() !=
                        engine::NetworkReachability::NotReachable;
    // When the step is skipped for lack of a network it is still reported, as failed with a
    // duration of 0. Without that report its name would stay pending and loading would never
    // finish.
    if (!Config()->IsInternetRequiredForPingley || online)
        StartStep<PingleyModule::Pingley>(ModuleType::Pingley);
    else
        OnInitializationCompleted(ModuleType::Pingley, InitializationResult::FailedToInitialize, 0);
    StartStep<CountwiseModule::Countwise>(ModuleType::Countwise,
                                          &GameInitializeManager::OnCountwiseReady);
}

void GameInitializeManager::OnCountwiseReady() {
    // A non-essential ads step already left the list when remote settings
    // reported, so its report only sends analytics; an essential one counts.
    StartStep<AdhavenModule::Adhaven>(ModuleType::Adhaven);
    // Custom steps may have reported long before this point, so the event does not mean that all
    // of them are still open; the status log tells which are.
    if (!Config()->CustomProcesses.empty()) {
        StartedWaitingForCustomProcesses.Invoke();
        LogCustomProcessStatus();
    }
}

// A name still in the pending list reads as Waiting, any other as Completed, even if it reported a
// failure. An entry named Shop gives the line "Shop-Waiting" until its report arrives.
void GameInitializeManager::LogCustomProcessStatus() {
    std::string status = "Custom Process Status:";
    for (const auto& name : Config()->CustomProcesses)
        status += "\n" + name + "-" + (HasModule(name) ? "Waiting" : "Completed");
    engine::LogWarning(status);
}

// ---- step reports ---------------------------------------------------------------------

void GameInitializeManager::OnInitializationCompleted(ModuleType type, InitializationResult result,
                                                      double duration) {
    OnInitializationCompleted(engine::EnumToString(type), result, duration);
    // Failures are collected as enum numbers, each followed by a bar: failed steps with values 3
    // and 7 give "3|7|". FinishLoading sends the collected text as the overall result.
    if (result == InitializationResult::FailedToInitialize)
        gameInitializationEventData.Result += std::to_string(static_cast<int>(type)) + "|";
}

void GameInitializeManager::OnInitializationCompleted(const std::string& name,
                                                      InitializationResult result,
                                                      double duration) {
    // Analytics go out for every report, but progress moves only if the name was still pending. A
    // repeated or unknown name therefore cannot push the count past the real number of steps.
    SendInitializationAnalytics(name, result, duration);
    if (RemoveModule(name)) IncrementProgress();
}

void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& moduleName,
                                                                   InitializationResult result,
                                                                   double duration) {
    const auto& custom = Config()->CustomProcesses;
    const auto found = std::find(custom.begin(), custom.end(), moduleName);
    // The failure code uses the index in CustomProcesses with a C in front, which keeps it apart
    // from the built-in numbers: the second entry gives "C1|", and a name not in the list gives
    // "C-1|".
    const long position = found == custom.end() ? -1 : found - custom.begin();
    OnInitializationCompleted(moduleName, result, duration);
    if (result == InitializationResult::FailedToInitialize)
        gameInitializationEventData.Result += "C" + std::to_string(position) + "|";
}

// Takes out only the first match, so a name listed twice among the custom steps needs two reports.
// The return value tells the caller whether a pending step was really finished.
bool GameInitializeManager::RemoveModule(const std::string& name) {
    const auto found = std::find(modules.begin(), modules.end(), name);
    if (found == modules.end()) return false;
    modules.erase(found);
    return true;
}

bool GameInitializeManager::HasModule(const std::string& name) const {
    return std::find(modules.begin(), modules.end(), name) != modules.end();
}

// ---- progress -------------------------------------------------------------------------

void GameInitializeManager::IncrementProgress() {
    SharedProgress().finishedSteps += 1;
    RaiseProgress();
}

// The scene load weighs as much as one step. With totalSteps at 11, four finished steps and the
// scene at 0.45, listeners get 4.45 / 11, about 0.40.
void GameInitializeManager::RaiseProgress() {
    const auto& p = SharedProgress();
    InitializationProgressChanged.Invoke((p.sceneLoading + static_cast<float>(p.finishedSteps)) /
                                         static_cast<float>(totalSteps));
}

bool GameInitializeManager::AllStepsReported() const {
    // The added one stands for the scene load, which is not in finishedSteps and is checked
    // separately by the routine. With totalSteps at 11, ten finished steps are enough: 10 + 1 >=
    // 11.
    return InitializationProgress() + 1 >= totalSteps;
}

// ---- analytics ------------------------------------------------------------------------

void GameInitializeManager::SendInitializationAnalytics(const std::string& moduleName,
                                                        InitializationResult result,
                                                        double duration) {
    SendInitializationAnalytics(
        ModuleInitializationData{moduleName, engine::EnumToString(result), duration});
}

void GameInitializeManager::SendInitializationAnalytics(const ModuleInitializationData& eventData) {
    Log::InfoFormat(*this, "{0} initialized in {1} seconds: {2}", eventData.Name,
                    eventData.Duration, eventData.Result);
    // The log line above is written on every device; only the events are limited to the drawn
    // share.
    if (!Config()->SendGameInitializationAnalytics()) return;
    // The callback can run well after this call returns, so it takes a copy of the event data.
    // Each analytics service is looked up at that time and skipped on its own when absent.
    Rigwright::QVFirebaseBridge::Instance().WhenInitialized([eventData] {
        using namespace CountwiseModule;
        const OptionalParameters parameters = eventData.Parameters();
        if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
            cloud->SendCustom(eventData.EventName(), parameters);
        if (auto* engineAnalytics = Countwise::Service<IEngineAnalyticsService>())
            engineAnalytics->SendCustom(eventData.EventName(), parameters);
    });
}

// ---- tester devices -------------------------------------------------------------------

void GameInitializeManager::CheckAdIdAndOpenDebugMenu() {
    // With the option off or no ids listed, the advertising id is not requested at all. This runs
    // after remote settings have reported, since both values can come from there.
    const auto& config = Config();
    if (!config->OpenDebugMenuOnTestDevices || config->TestDeviceIds.empty()) return;
    // The answer is handed to the main thread before this callback runs.
    Rigwright::AdIdUtility::FetchAndDo([self = engine::RefTo(this)](const std::string& adId) {
        if (!self) return;
        // Read again when the answer arrives, so the comparison uses the list as it stands then.
        const auto& ids = self->Config()->TestDeviceIds;
        if (adId.empty()) {
            Log::Debug(*self, "Ad ID is invalid.");
        } else if (std::find(ids.begin(), ids.end(), adId) == ids.end()) {
            Log::Debug(*self, "Ad Id isn't in the testers list.");
        } else {
            Log::Debug(*self, "Ad Id is in the testers list. Opening mediation debug panel.");
            engine::DebugConsole::Initialize();
        }
    });
}

// ---- the scene load -------------------------------------------------------------------

engine::Routine GameInitializeManager::LoadingSceneRoutine() {
    // Start of the overall duration that FinishLoading reports; it covers the scene load and the
    // step chain together.
    loadingStartTime = engine::Time::UtcNow();
    _loadingSceneOperation =
        engine::SceneManager::LoadSceneAsync(Config()->sceneId, engine::LoadSceneMode::Single);
    if (!_loadingSceneOperation) {
        // Nothing would ever finish: say so rather than wait in the loading scene silently.
        Log::Error(*this, "The game scene " + std::to_string(Config()->sceneId) +
                              " is not in the build list; the start-up cannot finish.");
        co_return;
    }
    // Activation is held back so that a fast load cannot replace the loading scene while steps are
    // still pending.
    _loadingSceneOperation->SetAllowSceneActivation(false);
    for (;;) {
        auto& op = *_loadingSceneOperation;
        // Activation is allowed only once every step has reported, so done means finished.
        if (op.isDone() && op.allowSceneActivation()) {
            if (auto* scene = engine::SceneManager::GetSceneByBuildIndex(Config()->sceneId))
                engine::SceneManager::SetActiveScene(scene);
            co_return;
        }
        SharedProgress().sceneLoading = op.progress();
        RaiseProgress();
        // Needs a scene loaded to at least 0.9 and no step pending. The activation flag makes this
        // happen once: LoadGame sets it, so later rounds skip the branch and only wait for isDone.
        if (!op.allowSceneActivation() && op.progress() >= 0.9f && AllStepsReported())
            FinishLoading();
        // Waits in real time between rounds, so after the last report up to about a tenth of a
        // second can pass before loading finishes.
        co_await engine::WaitRealtime(kTickSeconds);
    }
}

void GameInitializeManager::FinishLoading() {
    // Raised before activation is allowed, so listeners are told before the game scene can take
    // over.
    InitializationFinished.Invoke();
    LoadGame();
    gameInitializationEventData.Duration =
        (engine::Time::UtcNow() - loadingStartTime).TotalSeconds();
    // An empty text means no step reported a failure, and the event then carries the name of
    // Initialized; otherwise it carries the collected codes, such as "3|C0|".
    if (gameInitializationEventData.Result.empty())
        gameInitializationEventData.Result =
            engine::EnumToString(InitializationResult::Initialized);
    SendInitializationAnalytics(gameInitializationEventData);
}

void GameInitializeManager::LoadGame() {
    _loadingSceneOperation->SetAllowSceneActivation(true);
    // Reports Initialized even when single steps failed; those failures show only in their own
    // reports and in the closing analytics event.
    if (SetResult) SetResult(InitializationResult::Initialized);
}

// ---- operations for the game ----------------------------------------------------------

void GameInitializeManager::WhenFirstSessionDecided(FirstSessionCallback callback) {
    if (!callback) return;
    PlayerDataManager::Instance().WhenReady([callback = std::move(callback)](InitializationResult) {
        using Models::PlayerData;
        bool firstSession = false;
        PlayerData::TryGetFirstSession(firstSession);
        callback(firstSession || PlayerData::IsGameUpdated(), PlayerData::IsGameUpdated(),
                 PlayerData::PreviousVersion().value_or(""));
    });
}

// Sends the localisation state as an analytics event only. It bypasses OnInitializationCompleted,
// so neither the pending list nor the progress changes. An instance that is missing, not ready or
// not in the Initialized state is sent as failed, with a duration of 0 in each case.
void GameInitializeManager::CheckLinguara() {
    auto linguara = Localization::Linguara::Instance();
    const bool ready = linguara && Localization::Linguara::IsReady() &&
                       linguara->State().Value() == InitializationResult::Initialized;
    SendInitializationAnalytics(
        engine::EnumToString(ModuleType::Linguara),
        ready ? InitializationResult::Initialized : InitializationResult::FailedToInitialize, 0);
}

}  // namespace QuorvaleGames::GameUtilities::Managers
