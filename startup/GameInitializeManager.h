#pragma once
// The start-up manager of the loading scene. It loads the game scene in the
// background with activation held, starts the in-house modules as a fixed
// chain of readiness callbacks (each step runs on success and failure alike),
// publishes one progress value for the loading bar and lets the game scene
// activate once the scene has loaded and every listed step has reported.
// Each step, and the whole start-up, sends one analytics event when the
// installation's send ratio allows and the cloud-analytics bridge has
// started. A failed step still counts, so failures never block the start;
// a step that never reports (a forced update, an unreported custom step)
// keeps the app in the loading scene.
//
// The manager's object survives into the game scene for the rest of the run.
// Main thread only: hooks, the polling routine and every readiness callback.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Value.h"
#include "foundation/framework/AsyncSingletonBehaviour.h"
#include "startup/GameConfig.h"

namespace QuorvaleGames::GameUtilities::Managers {

/// The steps of the chain; member names are the step names.
enum class ModuleType : std::int32_t {
    PlayerDataManager = 0,
    DataUsageConsentManager = 1,
    Skyvane = 2,
    Countwise = 3,
    Adhaven = 4,
    Packrill = 6,
    Pingley = 7,
    PrivacyPolicy = 8,
    Verdane = 9,
    Gatewarden = 10,
    Liftbrook = 11,
    Vibrator = 12,
    Halvery = 13,
    Facebook = 14,
    Linguara = 15,
};
constexpr auto EnumNames(ModuleType) {
    using E = engine::EnumEntry<ModuleType>;
    using M = ModuleType;
    return std::array{E{M::PlayerDataManager, "PlayerDataManager"},
                      E{M::DataUsageConsentManager, "DataUsageConsentManager"},
                      E{M::Skyvane, "Skyvane"},
                      E{M::Countwise, "Countwise"},
                      E{M::Adhaven, "Adhaven"},
                      E{M::Packrill, "Packrill"},
                      E{M::Pingley, "Pingley"},
                      E{M::PrivacyPolicy, "PrivacyPolicy"},
                      E{M::Verdane, "Verdane"},
                      E{M::Gatewarden, "Gatewarden"},
                      E{M::Liftbrook, "Liftbrook"},
                      E{M::Vibrator, "Vibrator"},
                      E{M::Halvery, "Halvery"},
                      E{M::Facebook, "Facebook"},
                      E{M::Linguara, "Linguara"}};
}

/// One start-up analytics event.
struct ModuleInitializationData {
    std::string Name;
    std::string Result;
    double Duration = 0;

    [[nodiscard]] std::string EventName() const { return Name + "_Initialization"; }
    /// "InitializationResult" then "Duration" (a double).
    [[nodiscard]] engine::OrderedMap<std::string, engine::Value> Parameters() const;
};

class GameInitializeManager : public Rigwright::AsyncSingletonBehaviour<GameInitializeManager> {
public:
    using FirstSessionCallback =
        std::function<void(bool firstOrUpdated, bool updated, const std::string& previousVersion)>;

    // ---- events (the loading scene follows progress and finish) ----
    engine::Event<void()> InitializationStarted;
    engine::Event<void()> InitializationFinished;
    engine::Event<void()> StartedWaitingForCustomProcesses;
    /// Progress 0..1: (scene-load progress + finished steps) / total steps.
    engine::Event<void(float)> InitializationProgressChanged;

    // ---- progress ----
    /// Listed steps that have reported, across the run.
    [[nodiscard]] static int InitializationProgress();
    /// The scene-load progress last read by the polling routine.
    [[nodiscard]] static float SceneLoadingProgress();
    [[nodiscard]] int TotalSteps() const { return totalSteps; }
    /// The steps still awaited, by name.
    [[nodiscard]] const std::vector<std::string>& Modules() const { return modules; }
    [[nodiscard]] const ModuleInitializationData& GameInitializationEventData() const {
        return gameInitializationEventData;
    }
    /// The configuration read at the start (the packaged asset, or defaults).
    [[nodiscard]] const std::shared_ptr<GameConfig>& Config();

    // ---- operations for the game ----
    /// The report of a custom step named in the configuration's CustomProcesses.
    void OnCustomProcessInitializationCompleted(const std::string& moduleName,
                                                Rigwright::InitializationResult result,
                                                double duration);
    /// When the player-data manager is ready (either result).
    void WhenFirstSessionDecided(FirstSessionCallback callback);
    /// Sends the localisation step's analytics (whether it is ready, duration 0).
    void CheckLinguara();

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;
    void OnQuit() override;

    virtual void SendInitializationAnalytics(const std::string& moduleName,
                                             Rigwright::InitializationResult result,
                                             double duration);
    virtual void SendInitializationAnalytics(const ModuleInitializationData& eventData);
    virtual engine::Routine LoadingSceneRoutine();
    virtual void CheckAdIdAndOpenDebugMenu();

private:
    engine::Routine DelayedStart();
    void RunChain();
    void OnPlayerDataReady();
    void OnConsentReady();
    void OnSkyvaneReady();
    void OnGatewardenReady();
    void OnCountwiseReady();
    /// Sends the step's analytics; its first report counts it (a step counts once).
    void OnInitializationCompleted(ModuleType type, Rigwright::InitializationResult result,
                                   double duration);
    void OnInitializationCompleted(const std::string& name, Rigwright::InitializationResult result,
                                   double duration);
    void IncrementProgress();
    void RaiseProgress();
    void LogCustomProcessStatus();
    void LoadGame();
    void FinishLoading();
    [[nodiscard]] bool RemoveModule(const std::string& name);
    [[nodiscard]] bool HasModule(const std::string& name) const;
    [[nodiscard]] bool AllStepsReported() const;
    using Next = void (GameInitializeManager::*)();
    /// Starts module M; when it is ready (either result) reports `type` with its
    /// duration and runs `then`, unless the manager is gone by then.
    template <class M>
    void StartStep(ModuleType type, Next then = nullptr);

    std::shared_ptr<engine::AsyncOperation> _loadingSceneOperation;
    Rigwright::ResultSetter SetResult;
    int totalSteps = 1;
    std::shared_ptr<GameConfig> _config;
    std::vector<std::string> modules;
    ModuleInitializationData gameInitializationEventData{"GameInitialization", "", 0};
    engine::DateTime chainStartTime;
    engine::DateTime loadingStartTime;
};

}  // namespace QuorvaleGames::GameUtilities::Managers
