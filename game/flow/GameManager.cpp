/*
 * Runs the game from scene start through each level's end. InitializeGame subscribes to level and
 * ad events before it loads the first level, so that level's loaded event is heard too. After that
 * LevelManager's events drive the flow: a loaded level sends the start analytics, and a finished
 * one leads to victory or defeat, from which a retry or the map loads the next level behind a
 * fade. The stored last played level is the shared counter; it is one below the level being played
 * until a win raises it, so the order of reading and raising it matters.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <charconv>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Culture.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "foundation/text/Format.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/world/splineMove.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/CrossPromoViewModel.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/Gun.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/AdhavenConfig.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigService.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;
using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::CountwiseModule::CountwiseUtility;
using QuorvaleGames::CountwiseModule::IAdjustAnalyticsService;
using QuorvaleGames::CountwiseModule::IFirebaseAnalyticsService;

/// The English name of the current culture's region ("United States" of "English (United States)").
std::string RegionEnglishName() {
    // The first opening and the last closing bracket are used, so a region with brackets of its
    // own stays whole: "English (Cocos (Keeling) Islands)" gives "Cocos (Keeling) Islands". A name
    // without a proper pair is returned unchanged.
    const std::string& name = engine::Culture::Current().EnglishName();
    const auto open = name.find('(');
    const auto close = name.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return name;
    // For "English (Fiji)" the brackets are at 8 and 13, so 13 - 8 - 1 = 4 characters are taken
    // from position 9.
    return name.substr(open + 1, close - open - 1);
}

/// The text value of a remote setting, or "" when there is none.
std::string RemoteText(const std::string& key) {
    using QuorvaleGames::SkyvaneModule::FirebaseRemoteConfigService;
    using QuorvaleGames::SkyvaneModule::RemoteValueType;
    const auto value =
        FirebaseRemoteConfigService::Instance().GetValue(RemoteValueType::String, key);
    return value ? value->ToString() : std::string();
}

/// The milestone levels whose start and end send one more event.
bool IsMilestone(int lastPlayedLevel) {
    // These are last-played values, one below the level number: 19 stands for level 20 and 99 for
    // level 100.
    for (int level : {19, 29, 39, 59, 79, 99})
        if (lastPlayedLevel == level) return true;
    return false;
}

}  // namespace

// ---- scene start and end ----------------------------------------------------------------

GameManager::GameManager(const GameManager& other)
    : SingletonBehaviour<GameManager>(other),
      initializeOnCreate(other.initializeOnCreate),
      Selected_Path(other.Selected_Path),
      TutorialLevelEnabled(other.TutorialLevelEnabled),
      firstSession(other.firstSession),
      levelGoToInput(other.levelGoToInput),
      saveLevelButton(other.saveLevelButton),
      levelNumber(other.levelNumber),
      debugMode(other.debugMode),
      MainPlayer(other.MainPlayer),
      MainPlayerAddress(other.MainPlayerAddress),
      inGamePlay(other.inGamePlay) {}

namespace {
// Kept outside GameManager so that the hold can be set before any instance exists.
struct SceneStartState {
    bool held = false;
};
}  // namespace

// Has an effect only when set before Awake. It does not stop a game already started, and releasing
// it starts nothing: InitializeGame must then be called directly.
void GameManager::HoldSceneStart(bool hold) {
    engine::ResetOnce::Static<SceneStartState>().held = hold;
}

void GameManager::Awake() {
    if (initializeOnCreate && !engine::ResetOnce::Static<SceneStartState>().held) InitializeGame();
}

void GameManager::InitializeGame() {
    // A second call would subscribe every handler again and load the first level twice.
    // DisposeGame clears the flag, so a new start is possible after it.
    if (initialized_) return;
    initialized_ = true;
    // The name lists are replaced before LoadFirstLevel asks for a level.
    LoadLevelsFromRemoteConfig();
    Subscribe(true);
    // A loaded banner does not show by itself; OnAdsBannerLoaded shows it, and only during play.
    if (const auto config = Adhaven::Config()) config->AutoShowBannerAfterLoad = false;
    engine::Application::SetTargetFrameRate(PlayerData::UnlimitedFPSEnabled() ? 240 : 48);
    const auto& ui = UIManager::Instance();
    if (ui && ui->TapToPlay) ui->TapToPlay->SetActive(firstSession);
    // When the ad module is not ready, debugMode keeps the value it had from the scene.
    if (Adhaven::Instance().Ready()) debugMode = Adhaven::IsTesterDevice();
    if (levelGoToInput) levelGoToInput->gameObject()->SetActive(debugMode);
    if (saveLevelButton) saveLevelButton->gameObject()->SetActive(debugMode);
    Paused.Subscribe(engine::Bind<void(bool, bool)>(this, &GameManager::OnPauseStateChanged));
    if (const auto& inventory = Managers::InventoryManager::Instance())
        inventory->OldCoinsToPackrill();
    if (const auto& shop = Managers::ShopManager::Instance()) shop->Initialize();
    // Comes before LoadFirstLevel, which starts a fade on this same UI.
    if (ui) ui->InitializeUi();
    engine::LogWarning("User Region :  " + RegionEnglishName());
    LoadFirstLevel();
    // Runs last, to correct a pause state left over from the start-up steps above.
    RecoverFromFalsePauseAtLevelStart();
}

// Starts making the player when the scene has none and an address is given, then fades in and
// loads the level under the fade. Making the player and fading run side by side, and either can
// finish first.
void GameManager::LoadFirstLevel() {
    if (!MainPlayer && !MainPlayerAddress.empty()) {
        playerMade_ = engine::Addressables::InstantiateAsync(MainPlayerAddress);
        playerMade_->Completed += engine::Delegate<void(engine::AddressableOperation&)>(
            [self = engine::RefTo(this)](engine::AddressableOperation& op) {
                // The manager may have been destroyed while the player was being made.
                if (!self) return;
                if (op.Status() == engine::AsyncOperationStatus::Succeeded)
                    self->MainPlayer = op.Result();
                else
                    engine::LogError("GameManager: the player \"" + self->MainPlayerAddress +
                                     "\" could not be made; no level is loaded.");
            });
    }
    // The level loads once the player stands in the scene (at once when it already does),
    // never without it: the level's first read of the player would make a bare one.
    const auto load = [self = engine::RefTo(this)] {
        const auto loadLevel = [](const engine::AddressableOperation* player) {
            // A null pointer means no player had to be made, so the level loads. A failed
            // operation stops here and leaves the game without a level.
            if (player && player->Status() != engine::AsyncOperationStatus::Succeeded) return;
            if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
        };
        // Three cases load at once: the manager is gone, nothing was being made, or the making has
        // finished. Otherwise the load waits for completion.
        if (!self || !self->playerMade_ || self->playerMade_->IsDone()) {
            loadLevel(self ? self->playerMade_.get() : nullptr);
            return;
        }
        // Added after the handler that stores MainPlayer, since the level reads the player while
        // loading.
        self->playerMade_->Completed += engine::Delegate<void(engine::AddressableOperation&)>(
            [loadLevel](engine::AddressableOperation& player) { loadLevel(&player); });
    };
    try {
        const auto& ui = UIManager::Instance();
        // Thrown to reach the catch below, so a missing UI and a failing fade take the same way
        // out: the level loads with no fade.
        if (!ui) throw engine::NullReferenceException("UIManager is not in the scene.");
        auto self = engine::RefTo(this);
        ui->FadeIn(
            {},
            [self, load] {
                if (!self) return;
                self->_firstLoadLevel = true;
                load();
                if (self->MainPlayer) self->MainPlayer->SetActive(true);
            },
            2.0f, 0.0f);
    } catch (const std::exception& e) {
        // The engine's own exceptions are logged through ToString, others through what().
        const auto* own = dynamic_cast<const engine::Exception*>(&e);
        engine::LogInfo((own ? own->ToString() : std::string(e.what())) +
                        " LoadLevelFadeInNFCrash");
        load();
        if (MainPlayer) MainPlayer->SetActive(true);
    }
}

void GameManager::RecoverFromFalsePauseAtLevelStart() {
    // A repeated call replaces the waiting routine, so a single one writes Paused.
    if (recoverRoutine_) StopRoutine(recoverRoutine_);
    if (!gameObject()->activeInHierarchy()) return;
    // The manager is passed as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda at the first wait.
    recoverRoutine_ = StartRoutine([](engine::Ref<GameManager> self) -> engine::Routine {
        co_await engine::WaitFixedUpdate();
        if (!self) co_return;
        const auto& ui = UIManager::Instance();
        // Paused stays true only if a popup is really open; with no UI it becomes false.
        self->Paused.SetValue(ui && ui->AnyPopupActive());
        self->recoverRoutine_ = {};
    }(engine::RefTo(this)));
}

void GameManager::DisposeGame() {
    // Lets DisposeGame be called directly and then again from OnDestroy without harm.
    if (!initialized_) return;
    initialized_ = false;
    Paused.Unsubscribe(engine::Bind<void(bool, bool)>(this, &GameManager::OnPauseStateChanged));
    Subscribe(false);
}

void GameManager::OnDestroy() {
    // The handlers come off before the base class ends the singleton.
    DisposeGame();
    SingletonBehaviour<GameManager>::OnDestroy();
}

// Adds or removes the whole set. Both branches use the same delegates, so an event added to one
// must be added to the other. The events are reached through static functions and can outlive this
// object; a handler left behind would call into a destroyed manager.
void GameManager::Subscribe(bool subscribe) {
    const auto completed =
        engine::Bind<void(const LevelFinishedArgs&)>(this, &GameManager::OnLevelCompleted);
    const auto loaded = engine::Bind<void()>(this, &GameManager::OnLevelLoaded);
    const auto banner = engine::Bind<void()>(this, &GameManager::OnAdsBannerLoaded);
    const auto rewarded = engine::Bind<void(bool)>(this, &GameManager::RewardedVideo_Closed);
    const auto interstitial = engine::Bind<void(bool)>(this, &GameManager::Interstitial_Closed);
    if (subscribe) {
        LevelManager::LevelCompleted() += completed;
        LevelManager::LevelLoaded() += loaded;
        Adhaven::Banner().Loaded += banner;
        Adhaven::RewardedVideo().Closed += rewarded;
        Adhaven::Interstitial().Closed += interstitial;
    } else {
        LevelManager::LevelCompleted() -= completed;
        LevelManager::LevelLoaded() -= loaded;
        Adhaven::Banner().Loaded -= banner;
        Adhaven::RewardedVideo().Closed -= rewarded;
        Adhaven::Interstitial().Closed -= interstitial;
    }
}

void GameManager::LoadLevelsFromRemoteConfig() {
    levelsText = RemoteText("Levels");
    loopLevelsText = RemoteText("LoopLevels");
    const auto& levels = LevelManager::Instance();
    // Without a level manager the two texts are still stored, but no list changes.
    if (!levels) return;
    LevelManager::ReplaceNameList(levelsText, "LevelList", levels->levelNameList);
    LevelManager::ReplaceNameList(loopLevelsText, "LoopLevelList", levels->loopedLevelNameList);
}

// ---- pause ------------------------------------------------------------------------------

void GameManager::OnPauseStateChanged(bool /*initial*/, bool value) {
    // Cancels a change still waiting for its frame. If a pause is lifted within the same frame,
    // only the later value reaches the time scale.
    if (pauseRoutine_) StopRoutine(pauseRoutine_);
    pauseRoutine_ = {};
    // An inactive object runs no routine, so then neither sound nor time scale changes.
    if (!gameObject()->activeInHierarchy()) return;
    pauseRoutine_ = StartRoutine([](engine::Ref<GameManager> self, bool paused) -> engine::Routine {
        // A pause always mutes; resuming goes back to the player's own sound setting, which may
        // also be mute.
        if (const auto& audio = Managers::AudioManager::Instance())
            audio->SetMuteStatus(paused ? true : !PlayerData::SoundEnabled());
        // Sound changes at once, the time scale one frame later.
        co_await engine::NextFrame();
        engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
        if (self) self->pauseRoutine_ = {};
    }(engine::RefTo(this), value));
}

// ---- ads --------------------------------------------------------------------------------

void GameManager::ShowBannerInPlay() {
    // The three ad handlers below all end here, so a banner hidden for a full-screen ad returns
    // when that ad closes, but not outside play.
    if (inGamePlay) Adhaven::Banner().Show(std::nullopt);
}

void GameManager::OnAdsBannerLoaded() {
    ShowBannerInPlay();
}
void GameManager::RewardedVideo_Closed(bool) {
    ShowBannerInPlay();
}
void GameManager::Interstitial_Closed(bool) {
    ShowBannerInPlay();
}

void GameManager::ShowInterstitial(const std::string& placement) {
    // Hidden before the ad is shown; Interstitial_Closed brings it back during play.
    Adhaven::Banner().Hide();
    Adhaven::Interstitial().Show(placement);
}

void GameManager::ShowRewardedVideo(Action onSuccess, Action onFailure,
                                    const std::string& placement, bool /*lateShow*/) {
    auto& rewarded = Adhaven::RewardedVideo();
    // With no ad ready, failure is reported at once, before the call returns, and the banner stays
    // as it was.
    if (!rewarded.IsLoaded()) {
        if (onFailure) onFailure();
        return;
    }
    Adhaven::Banner().Hide();
    // The wrappers let either callback be empty.
    rewarded.Show(
        [onSuccess] {
            if (onSuccess) onSuccess();
        },
        [onFailure] {
            if (onFailure) onFailure();
        },
        placement);
}

void GameManager::DoDelayed(float delay, Action callback) {
    const auto& self = Instance();
    // The callback is dropped without notice when there is no manager or its object is inactive,
    // so nothing essential may depend on it in that state.
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    // Real time is used so that the delay also runs out while a pause holds the time scale at 0.
    engine::Timing::RunDelayed(*self, delay, std::move(callback), engine::TimingClock::Realtime);
}

// ---- tester box -------------------------------------------------------------------------

void GameManager::DebugSetLevel() {
    if (!debugMode || !levelGoToInput) return;
    const std::string text = levelGoToInput->text();
    int n = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, n);
    // The whole text must be a number. Empty text, "12a" and " 5" are refused, as is a number too
    // large for int.
    if (error != std::errc() || rest != end) {
        engine::LogWarning("Tester level box: \"" + text + "\" is not a level number.");
        return;
    }
    // The box takes the level number, the store one less: 5 is stored as 4. Zero and negative
    // numbers give 0, the first level.
    PlayerData::SetLastPlayedLevel(n > 0 ? n - 1 : 0);
    // Going to the first level wipes all preferences, not just the level counter, so the game
    // begins as new.
    if (PlayerData::LastPlayedLevel() == 0) engine::Preferences::DeleteAll();
    SettingsRestart();
    if (levelNumber) levelNumber->SetText(text);
}

// ---- analytics --------------------------------------------------------------------------

int GameManager::LevelNumber() {
    return PlayerData::LastPlayedLevel() + 1;
}

void GameManager::SendLevelInfosToAttribution(const std::string& eventName) {
    if (auto* attribution = Countwise::Service<IAdjustAnalyticsService>())
        attribution->SendCustom(eventName, std::nullopt);
}

void GameManager::CustomSetEvents(const std::string& levelState, const Parameters& parameters) {
    // Read from the stored counter, so a finished level must be reported before the counter is
    // raised.
    const int n = LevelNumber();
    auto* cloud = Countwise::Service<IFirebaseAnalyticsService>();
    if (levelState == "START") {
        if (cloud) cloud->SendLevelStart(foundation::Format("level_{0}", n), std::nullopt);
        // Kept for the RESTART event, and set even when there is no analytics service.
        Level_Start_Time = engine::Time::realtimeSinceStartup();
    } else if (levelState == "RESTART") {
        // RESTART builds its own parameters and does not use those passed in. The time is real
        // time since the level's start, pauses included.
        Parameters restart;
        restart.insert_or_assign("Level_Name", engine::Value(std::to_string(n)));
        restart.insert_or_assign(
            "Level_Completed_Time",
            engine::Value(engine::Time::realtimeSinceStartup() - Level_Start_Time));
        if (cloud) cloud->SendCustom("Level_Restart", restart);
    } else if (levelState == "FAIL") {
        if (cloud) cloud->SendCustom("Level_Fail", parameters);
    } else if (levelState == "COMPLETE") {
        if (cloud) cloud->SendLevelEnd(std::to_string(n), true, parameters);
    } else if (levelState == "BROWSE_SHOP") {
        if (cloud) cloud->SendCustom("Browse_Shop", parameters);
        // Browsing the shop is not a level state, so it leaves before the milestone event, as
        // unknown states do.
        return;
    } else {
        return;
    }
    // With a last played level of 19, START sends "VYX_Level_START_20" on top of the usual event.
    if (cloud && IsMilestone(PlayerData::LastPlayedLevel()))
        cloud->SendCustom("VYX_Level_" + levelState + "_" + std::to_string(n), std::nullopt);
}

// ---- level flow -------------------------------------------------------------------------

void GameManager::OnLevelLoaded() {
    SendLevelInfosToAttribution(CountwiseUtility::GetLevelEventName(LevelNumber(), "start"));
    CustomSetEvents("START");
    // The restart ends once its level has loaded.
    if (_restart) _restart = false;
}

void GameManager::OnLevelCompleted(const LevelFinishedArgs& args) {
    // A won level's progress is written with what its victory gives, as one
    // write when the victory closes: a kill before that replays the level,
    // which gives it all back.
    if (args.success) engine::Preferences::HoldCheckpoints(VictoryHoldSeconds);
    // After a loss this writes at once; after a win it falls under the hold set above.
    engine::Preferences::Checkpoint();  // the level's progress, counts and drops
    const auto& player = Controller::PlayerController::Instance();
    if (player) player->isGunControl = false;
    if (args.success) {
        // Both events must go out before the counter is raised. Winning level 5 starts with a
        // stored 4, which is reported as 5; raised first, it would be reported as level 6.
        SendLevelInfosToAttribution(CountwiseUtility::GetLevelEventName(LevelNumber(), "complete"));
        CustomSetEvents("COMPLETE", args.analyticsParams);
        PlayerData::AddToLastPlayedLevel(1);
        PlayerData::AddToArrowHeadShotCount(1);
        // Loot boxes get the raised counter, the number of the level just won. WinGame and
        // LockItem below read the same value.
        if (const auto& boxes = LootBoxManager::Instance())
            boxes->CollectDue(PlayerData::LastPlayedLevel());
        WinGame();
        LockItem();
        return;
    }
    SendLevelInfosToAttribution(CountwiseUtility::GetLevelEventName(LevelNumber(), "fail"));
    // Sent here because the FAIL state sends only "Level_Fail", while COMPLETE sends the level end
    // itself.
    if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
        cloud->SendLevelEnd(std::to_string(LevelNumber()), false, args.analyticsParams);
    CustomSetEvents("FAIL", args.analyticsParams);
    // The reason is optional; without one the defeat screen is told nothing.
    if (const auto reason = args.analyticsParams.find("Fail_Reason");
        reason != args.analyticsParams.end())
        DefeatViewModel::ShowFailReason(reason->second.ToString());
    StopPlayerOnPath();
    DefeatGame();
}

void GameManager::WinGame() {
    if (const auto promo = CrossPromoViewModel::Registered()) promo->InitializeCrossPromo();
    const int c = PlayerData::LastPlayedLevel();
    const auto& ui = UIManager::Instance();
    // Asks for a rating after level 3 and after every twentieth (20, 40, 60), until the player has
    // rated.
    if ((c == 3 || c % 20 == 0) && !PlayerData::RatedUs() && ui) {
        // Waits 2.1 real seconds, then shows the rating popup, which opens the victory popup
        // through its callback. The return below keeps victory from also showing at once.
        DoDelayed(2.1f, [] {
            if (const auto& manager = UIManager::Instance())
                manager->ShowRateUsPopup([] {
                    if (const auto& game = GameManager::Instance()) game->ShowVictory();
                });
        });
        return;
    }
    ShowVictory();
}

void GameManager::ShowVictory() {
    // The popup's sum is the money earned in the level plus 1000: 250 earned shows 1250.
    if (const auto& ui = UIManager::Instance())
        ui->ShowVictoryPopup(VictoryModel::Current().EarnedMoney.Value() + 1000, {}, false);
}

// Unlocks the shop item due at the level just won. At most one category is served per win.
void GameManager::LockItem() {
    const auto& shop = Managers::ShopManager::Instance();
    if (!shop) return;
    const int c = PlayerData::LastPlayedLevel();
    // Returns whether the shop has an item of this category at level c. The answer is true even if
    // the locked list does not hold that item; the count has then gone up and no list entry
    // changes.
    const auto unlock = [&](Enumerations::ShopItemCategory category,
                            std::vector<LockShopItemwAdsModel>& list, auto addCount) {
        const Models::ShopItemModel* entry = shop->FindAtLevel(category, c);
        if (!entry) return false;
        addCount();
        LockShopItemwAdsModel* locked = nullptr;
        for (auto& item : list)
            if (item.itemId == entry->ItemId()) {
                locked = &item;
                break;
            }
        NextlockedItem(locked, list);
        return true;
    };
    // Bows come first; armor is tried only when no bow is due at this level.
    if (unlock(Enumerations::ShopItemCategory::Bow, shop->weaponLockedItemList,
               [] { PlayerData::AddToWeaponUnlockedCount(1); }))
        return;
    unlock(Enumerations::ShopItemCategory::Armor, shop->armorLockedItemList,
           [] { PlayerData::AddToArmorUnlockedCount(1); });
}

void GameManager::NextlockedItem(LockShopItemwAdsModel* lockitem,
                                 std::vector<LockShopItemwAdsModel>& list) {
    // Null means the item was not in the locked list.
    if (!lockitem) return;
    lockitem->isUnlockable = false;
    lockitem->isUnlocked = true;
    const std::string id = lockitem->itemId;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].itemId == id) {
            // Opens the next entry in list order: unlocking the second of five makes the third
            // unlockable. After the last entry there is nothing to open.
            if (i + 1 < list.size()) list[i + 1].isUnlockable = true;
            return;
        }
}

void GameManager::DefeatGame() {
    // The ad is requested before the popup, which opens without waiting for it to close.
    ShowInterstitial("LevelDefeatIntersShow");
    if (const auto& ui = UIManager::Instance()) ui->ShowDefeatPopup({}, false);
}

void GameManager::StopPlayerOnPath() {
    const auto& player = Controller::PlayerController::Instance();
    if (player && player->playerPath) {
        // Movement stops before the path's point goes back to 0. The player is not moved here;
        // RetryGame resets the path itself.
        player->playerPath->Pause(0.0f);
        player->playerPath->currentPoint = 0;
    }
}

void GameManager::ResetDirector() {
    if (const auto& director = Managers::CameraManager::Instance()) {
        // Queued camera work is cleared before the state is set, so that it does not run on into
        // the new level.
        director->ClearQueues();
        director->SetGameState(Managers::CameraManager::GameState::PlayerTPS);
    }
}

// Camera, player and points are reset at once; the level itself is reloaded only when the fade
// covers the screen.
void GameManager::RetryGame() {
    const auto& ui = UIManager::Instance();
    ResetDirector();
    if (const auto& player = Controller::PlayerController::Instance()) {
        player->isGunControl = false;
        // A death left the model limp: it stands and animates again for the replay.
        if (player->Character)
            if (const auto animator = player->Character->GetComponent<engine::Animator>())
                animator->SetEnabled(true);
        // Kinematic bodies ignore forces, so the ragdoll no longer pulls against the animator.
        player->RagdollBodiesIsKinematic(true);
    }
    VictoryModel::Current().PointUpdate();
    // Captures nothing and looks up each manager when it runs, since the fade may end after one of
    // them is gone.
    const auto covered = [] {
        const auto& game = GameManager::Instance();
        if (!game) return;
        game->SendLevelInfosToAttribution(
            CountwiseUtility::GetLevelEventName(LevelNumber(), "restart"));
        game->CustomSetEvents("RESTART");
        // Set before LoadLevel because OnLevelLoaded clears it; set afterwards it could stay true.
        game->_restart = true;
        Behaviours::Tutorial::ArcherTutorialBehaviour::FinishIfLive();
        if (const auto& player = Controller::PlayerController::Instance();
            player && player->playerPath)
            player->playerPath->ResetToStart();
        if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
        Controller::Gun::ResetForLevel();
    };
    // Without a UI the same steps run at once and uncovered.
    if (ui)
        ui->FadeIn({}, covered, 1.0f, 0.0f);
    else
        covered();
}

void GameManager::SettingsRestart() {
    DefeatViewModel::TakeAdSuccess();  // a rewarded continue does not carry into the restart
    StopPlayerOnPath();
    RetryGame();
}

void GameManager::SkipGame() {
    // The stored counter is not raised, so skipping by itself does not count as a win.
    TransitionToNextLevel(false);
}

// A chain of callbacks: the fade-out ends, the map opens, its continue starts a fade-in, and the
// next level loads while that still covers the screen. The parameter has no effect.
void GameManager::TransitionToNextLevel(bool /*mapButton*/) {
    const auto& player = Controller::PlayerController::Instance();
    if (player) player->isGunControl = false;
    ResetDirector();
    engine::LogInfo(foundation::Format("SHOW MAP ::: {0}", player ? player->isGunControl : false));
    const auto& ui = UIManager::Instance();
    // Without a UI the transition ends here and no level is loaded.
    if (!ui) return;
    const auto onContinue = [] {
        const auto& manager = UIManager::Instance();
        if (!manager) return;
        manager->FadeIn(
            {},
            [] {
                Controller::Gun::ResetForLevel();
                // The map is hidden under the cover, so the player does not see it vanish before
                // the level appears.
                if (const auto& covered = UIManager::Instance()) covered->HideMap();
                if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
            },
            1.0f, 0.0f);
    };
    ui->FadeOut(
        [onContinue] {
            // Switched off again because the fade takes time, and control may have been given back
            // meanwhile.
            if (const auto& p = Controller::PlayerController::Instance()) p->isGunControl = false;
            if (const auto& manager = UIManager::Instance()) manager->ShowMap(onContinue);
        },
        {}, 1.0f, 0.0f);
}

void GameManager::Describe(engine::Describer& d) {
    // Working state such as initialized_, the routines and the level texts is left out of the
    // list; it is built anew on each start.
    d.Field("initializeOnCreate", initializeOnCreate)
        .Field("firstSession", firstSession)
        .Field("_restart", _restart)
        .Field("Selected_Path", Selected_Path)
        .Field("TutorialLevelEnabled", TutorialLevelEnabled)
        .Field("levelGoToInput", levelGoToInput)
        .Field("saveLevelButton", saveLevelButton)
        .Field("levelNumber", levelNumber)
        .Field("debugMode", debugMode)
        .Field("MainPlayer", MainPlayer)
        .Field("MainPlayerAddress", MainPlayerAddress)
        .Field("inGamePlay", inGamePlay);
    // Makes the method callable by name, so the text must stay in step with what the scene's
    // controls use.
    d.Receiver("DebugSetLevel", [this] { DebugSetLevel(); });
}
