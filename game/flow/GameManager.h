#pragma once
// The game scene's central controller. When the scene creates it
// (InitializeGame, in Awake) it reads the remote level lists, subscribes to
// the level manager and the ad wrappers, sets the frame rate, the tap-to-play
// hint and the tester box, follows its own Paused value (mute at once, time
// scale one frame later), migrates the legacy coins, starts the shop and the
// screens, and loads the first level behind the cover. It is the one way the
// game shows an interstitial or a rewarded video, and it turns each level's
// start and end into analytics, saved progress and the level-flow screens:
// victory, defeat, retry, skip, and on through the map to the next level.
// Main thread only; delays run in real time so they go on while paused.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/flow/level/LevelBehaviour.h"

struct LockShopItemwAdsModel;

class GameManager : public Utilities::SingletonBehaviour<GameManager> {
public:
    using Action = std::function<void()>;
    using Parameters = engine::OrderedMap<std::string, engine::Value>;

    GameManager() = default;
    /// A copy (an instantiated template) takes the scene data, not the run state.
    GameManager(const GameManager& other);

    // ---- scene start and end ----
    /// Runs once, when the game scene creates the manager.
    void InitializeGame();
    /// For fixtures that drive the game scene by hand: until the next launch,
    /// a waking manager ignores its scene's `initializeOnCreate`.
    static void HoldSceneStart(bool hold);
    /// Removes every subscription InitializeGame made.
    void DisposeGame();

    // ---- ads: the game's only way to show one ----
    /// Hides the banner, then asks the interstitial wrapper to show (it applies its cap).
    void ShowInterstitial(const std::string& placement);
    /// With a loaded video: hides the banner and shows it; `onSuccess` runs when
    /// watched to its end, `onFailure` when aborted or not shown. Without one:
    /// `onFailure` at once. `lateShow` has no effect.
    void ShowRewardedVideo(Action onSuccess, Action onFailure, const std::string& placement,
                           bool lateShow = false);

    /// Calls `callback` after `delay` seconds of real time, on the manager's object.
    static void DoDelayed(float delay, Action callback);
    /// The tester level box's save button; a non-numeric input is ignored.
    void DebugSetLevel();

    // ---- level flow ----
    void OnLevelLoaded();
    void OnLevelCompleted(const LevelFinishedArgs& args);
    /// Replays the current level behind the cover.
    void RetryGame();
    /// The settings popup's restart: stops the player on the path, then RetryGame.
    void SettingsRestart();
    /// After the defeat screen's skip has counted the level: on to the map.
    void SkipGame();
    /// Leaves the finished level for the map; the map's continue loads the next level.
    void TransitionToNextLevel(bool mapButton);
    /// The level analytics: "START", "RESTART", "FAIL", "COMPLETE", "BROWSE_SHOP".
    void CustomSetEvents(const std::string& levelState, const Parameters& parameters = {});
    /// Sends `eventName` without parameters to the attribution back-end.
    void SendLevelInfosToAttribution(const std::string& eventName);

    // ---- events ----
    /// A resource change; declared for the resources manager, raised by nothing.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<GameManager>();
    }

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- data ----
    /// Scene data: run InitializeGame when the manager wakes (the game scene's
    /// own start); off where a fixture or runner starts the game itself.
    bool initializeOnCreate = false;
    /// True while a pausing popup is open (the UI manager sets it).
    Utilities::Subject<bool> Paused{false};
    bool _restart = false;
    /// The next load is the first since the scene started (the level manager clears it).
    bool _firstLoadLevel = false;
    /// The inventory item whose owned quantity is the player's coins.
    static constexpr const char* CoinKey = "tq-Player-Coin";
    /// Longest real time a won level's end waits for its victory to close
    /// before it is written anyway.
    static constexpr double VictoryHoldSeconds = 30.0;
    /// "A" or "B" after a path choice.
    std::string Selected_Path;
    /// Real time since start when the current level started.
    float Level_Start_Time = 0.0f;
    /// Exploded objects, destroyed at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> explodedObj;
    /// Spent effects, returned to the object pool at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> fxs;
    bool TutorialLevelEnabled = true;
    bool firstSession = false;
    /// The tester level box: its typed text, save button and level label.
    engine::Ref<engine::ui::Text> levelGoToInput;
    engine::Ref<engine::ui::Button> saveLevelButton;
    engine::Ref<engine::ui::Text> levelNumber;
    bool debugMode = false;
    engine::Ref<engine::GameObject> MainPlayer;
    /// Scene data: the player's prefab address, made at start when the scene
    /// holds no `MainPlayer` (a scene cannot place an addressable prefab).
    std::string MainPlayerAddress;
    /// The remote level-list texts last read.
    std::string levelsText;
    std::string loopLevelsText;
    /// A level is being played (not the map).
    bool inGamePlay = true;

private:
    void LoadLevelsFromRemoteConfig();
    void LoadFirstLevel();
    void RecoverFromFalsePauseAtLevelStart();
    void OnPauseStateChanged(bool initial, bool value);
    void OnAdsBannerLoaded();
    void RewardedVideo_Closed(bool watched);
    void Interstitial_Closed(bool flag);
    void ShowBannerInPlay();
    void Subscribe(bool subscribe);

    void WinGame();
    void ShowVictory();
    void LockItem();
    static void NextlockedItem(LockShopItemwAdsModel* lockitem,
                               std::vector<LockShopItemwAdsModel>& list);
    void DefeatGame();
    void StopPlayerOnPath();
    void ResetDirector();
    [[nodiscard]] static int LevelNumber();

    engine::AddressableHandle playerMade_;
    engine::RoutineHandle pauseRoutine_;
    engine::RoutineHandle recoverRoutine_;
    bool initialized_ = false;
};
