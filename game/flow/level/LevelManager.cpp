/*
 * Runs a level's life in two halves split by an asynchronous load. LoadLevel tears down the
 * previous level, resets the tally and the HUD buttons, picks a list entry and starts the load;
 * OnLevelInstantiated later sets up the level, the top bar and the player, and ends in Reveal.
 * CurrentLevel is set only once the loaded object proves to have a level root, and the framing and
 * player steps rely on it. Hit sounds, weapons and the body IK are off during the change and come
 * back in Reveal's callback. DisposeLevel unhooks the level's end event before it lets
 * CurrentLevel go.
 */
#include "game/flow/level/LevelManager.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/combat/feedback/tutorial/TutorialManager.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/CoverPathController.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "platform/ik/IkComponents.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/PartialScreenAds.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

/// The player when it is in the scene, looked up without the single-instance read (which
/// would make a bare player when there is none yet, as in fixtures that load a level first).
engine::Ref<Controller::PlayerController> ScenePlayer() {
    return engine::FindObjectOfType<Controller::PlayerController>(true);
}

// Maps the saved path number to a variant: 0 is None, 1 is A, and any other number, not just 2, is
// B.
SelectedType PathType(int saved) {
    if (saved == 0) return SelectedType::None;
    if (saved == 1) return SelectedType::A;
    return SelectedType::B;
}

}  // namespace

void LevelList::Describe(engine::Describer& d) {
    d.Field("order", order)
        .Field("selectedType", selectedType)
        .Field("name", name)
        .Field("asset", asset)
        .Field("bossType", bossType)
        .Field("mapBackgroundIndex", mapBackgroundIndex)
        .Field("SniperScopeFov", SniperScopeFov);
}

// The event is a function static, so it exists from the first call on and listeners can subscribe
// before there is a manager. The reset callback is registered once, on that same first call.
engine::Event<void()>& LevelManager::LevelLoaded() {
    static engine::Event<void()> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

engine::Event<void(const LevelFinishedArgs&)>& LevelManager::LevelCompleted() {
    static engine::Event<void(const LevelFinishedArgs&)> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

// The result of the check is not used here: a gap in the list is only logged, and ChooseEntry
// copes with it at load time. The kill subscription is paired with the removal in OnDestroy.
void LevelManager::Awake() {
    ValidateLevelList();
    Controller::DamageManager::EnemyKilled() +=
        engine::Delegate<void()>(this, &LevelManager::OnEnemyKilled);
}

// Credits the kill to the weapon the player holds when the event arrives, whichever weapon caused
// it. Without a player in the scene neither count changes.
void LevelManager::OnEnemyKilled() {
    const auto player = ScenePlayer();
    if (!player) return;
    if (player->CurrentWeapon == Enumerations::CoverWeapon::Sniper) ++KilledBySniper;
    if (player->CurrentWeapon == Enumerations::CoverWeapon::Pistol) ++KilledByPistol;
}

// ---- choice -----------------------------------------------------------------------------

bool LevelManager::ValidateLevelList() const {
    if (levelList.empty()) {
        engine::LogError("LevelManager: the level list is empty.");
        return false;
    }
    // The set folds path variants that share an order into one number. Orders 1, 1, 2, 4 become
    // {1, 2, 4}, so the loop below logs order 3 and the result is false.
    std::set<int> orders;
    for (const auto& entry : levelList) orders.insert(entry.order);
    // ChooseEntry computes indexes from 1 up, so an entry with a lower order could never be
    // matched by its order. Reading begin() and rbegin() needs the empty check above.
    bool sound = *orders.begin() >= 1;
    for (int order = 1; order <= *orders.rbegin(); ++order)
        if (!orders.count(order)) {
            engine::LogError("LevelManager: the level list has no entry of order " +
                             std::to_string(order) + ".");
            sound = false;
        }
    return sound;
}

const LevelList* LevelManager::ChooseEntry() const {
    if (levelList.empty()) return nullptr;
    const int last = std::max_element(levelList.begin(), levelList.end(), [](auto& a, auto& b) {
                         return a.order < b.order;
                     })->order;
    // Wraps the completed count into 1..last. With a highest order of 10, 9 completed levels give
    // order 10, 10 give order 1 again and 23 give order 4. The two max calls keep a negative count
    // and a highest order below 1 from breaking the modulo.
    const int index = (std::max(0, PlayerData::LastPlayedLevel()) % std::max(1, last)) + 1;
    const auto& game = GameManager::Instance();
    // A restart or the first load of a session takes the variant that was last loaded, as stored
    // by LoadLevel, so the player gets the same level again; otherwise the latest path choice
    // decides.
    const bool replay = game && (game->_restart || game->_firstLoadLevel);
    const SelectedType type =
        PathType(replay ? PlayerData::LastLoadedSelectedPath() : PlayerData::LastSelectedPath());
    const LevelList* ofOrder = nullptr;
    for (const auto& entry : levelList) {
        if (entry.order != index) continue;
        if (entry.selectedType == type) return &entry;
        // Remembers the first entry of the right order, used when no variant matches the saved
        // path. With path B saved and only a None entry at this order, the None entry is loaded.
        if (!ofOrder) ofOrder = &entry;
    }
    if (ofOrder) return ofOrder;
    // A gap in the orders: the lowest order there is stands in.
    const auto lowest = std::min_element(levelList.begin(), levelList.end(),
                                         [](auto& a, auto& b) { return a.order < b.order; });
    engine::LogError("LevelManager: no level of order " + std::to_string(index) +
                     "; loading order " + std::to_string(lowest->order) + " instead.");
    return &*lowest;
}

// ---- loading ----------------------------------------------------------------------------

void LevelManager::LoadLevel() {
    // Teardown must come first: further down levelHandle_ is overwritten, and DisposeLevel needs
    // the old handle to release the old level.
    if (CurrentLevel) DisposeLevel();
    ClearLevelTally();
    SpawnPlayerModel();
    if (const auto& markers = Controller::CoverPathController::Instance()) markers->ClearPaths();
    if (const auto view = TopBarViewModel::FindView()) {
        ShowHud(view->fpsOpenButton, false);
        ShowHud(view->useMedKitButton, false);
        ShowHud(view->changeWeapon, false);
    }
    const LevelList* entry = ChooseEntry();
    if (!entry) {
        engine::LogError("LevelManager: the level list is empty; no level loaded.");
        return;
    }
    // Stores the variant really chosen, which can differ from the saved choice after a fallback,
    // so that a restart finds the same entry. The cast relies on SelectedType using the numbers
    // that PathType reads.
    PlayerData::SetLastLoadedSelectedPath(static_cast<int>(entry->selectedType));
    currentSniperScopeFov = entry->SniperScopeFov;
    engine::LogInfo("Level loading: " + entry->name + " (" + entry->asset + ")");
    // The handle is kept as a member because DisposeLevel releases the level through it. The rest
    // of the setup waits for the completion callback.
    levelHandle_ = engine::Addressables::InstantiateAsync(entry->asset);
    levelHandle_->Completed +=
        engine::Bind<void(engine::AddressableOperation&)>(this, &LevelManager::OnLevelInstantiated);
    if (const auto& ui = UIManager::Instance()) ui->SetLoadingScreenImages();
}

void LevelManager::ClearLevelTally() {
    // A lost or skipped attempt's drops and bonuses never count at a later victory.
    VictoryModel::Current().PointUpdate();
    if (const auto& ui = UIManager::Instance()) {
        ui->isChestHit = false;
        ui->isExplosionHappened = false;
    }
}

void LevelManager::OnLevelInstantiated(engine::AddressableOperation& op) {
    if (op.Status() != engine::AsyncOperationStatus::Succeeded) return;  // logged by the loader
    const auto& game = GameManager::Instance();
    // Cleared only after a successful load, so a failed first load leaves the flag set and the
    // next attempt still picks the last loaded variant.
    if (game) game->_firstLoadLevel = false;
    CurrentLevel = op.Result()->GetComponent<LevelBehaviour>();
    if (!CurrentLevel) {
        engine::LogError("LevelManager: '" + op.Address() + "' has no LevelBehaviour at its root.");
        return;
    }
    // The level object may have been saved inactive; it is switched on before LevelInitiate runs
    // on it.
    if (!op.Result()->activeSelf()) op.Result()->SetActive(true);
    CurrentLevel->LevelInitiate();
    if (const auto& director = Managers::CameraManager::Instance()) {
        director->ResetCameraManager();
        director->SetGameState(Managers::CameraManager::GameState::PlayerTPS);
    }
    if (const auto& tutorials = Managers::TutorialManager::Instance()) tutorials->Initialize();
    engine::Time::SetFixedDeltaTime(0.02f);
    if (const auto& ui = UIManager::Instance()) ui->CloseSelectionPopup();
    if (const auto& enemies = Managers::EnemyManager::Instance()) {
        enemies->IsEnemyDetectionTriggered = false;
        enemies->TriggeredEnemyHashCode = 0;
    }
    PrepareTopBar();
    FramePathChoice();
    if (const auto ik = GetComponent<platform::FullBodyBipedIK>())
        ik->solver.IKPositionWeight = 1.0f;
    // StopForwarding removes this listener with the same object and method, so the two Bind calls
    // must stay alike.
    CurrentLevel->Completed +=
        engine::Bind<void(const LevelFinishedArgs&)>(this, &LevelManager::ForwardCompleted);
    // Listeners run here before PreparePlayer, so they must not count on the player's health,
    // weapons or path waypoints being set for the new level.
    LevelLoaded().Invoke();
    PreparePlayer();
    Reveal();
}

// Hands the start of play to the fade as a callback, or runs it at once when there is no UI. The
// callback captures nothing and looks up each object when it runs, so it holds no references that
// could go stale during the fade.
void LevelManager::Reveal() {
    const auto& ui = UIManager::Instance();
    auto revealed = [] {
        if (const auto& game = GameManager::Instance()) game->inGamePlay = true;
        auto& banner = Adhaven::Banner();
        // A loaded banner is shown and a missing one is requested; one already on screen is left
        // alone.
        if (banner.IsLoaded() && !banner.IsShowing())
            banner.Show(std::nullopt);
        else if (!banner.IsLoaded() && !banner.IsShowing())
            banner.Load();
        if (const auto& player = Controller::PlayerController::Instance()) {
            player->fullbodyIKNonAnim(true);
            player->SpawnWeapon();
            player->SwapWeapon();
        }
        if (const auto& sounds = Managers::HitSfxManager::Instance()) sounds->muted = false;
    };
    if (ui)
        ui->FadeOut({}, revealed, 1.0f, 1.0f);
    else
        revealed();
}

void LevelManager::PrepareTopBar() {
    const auto view = TopBarViewModel::FindView();
    if (!view) return;
    const auto player = ScenePlayer();
    if (player && view->playerHealthBarSlider) {
        // Each level starts at the character's full health.
        auto& slider = *view->playerHealthBarSlider;
        const auto health = static_cast<float>(player->MaxHealth());
        slider.SetMinValue(0.0f);
        slider.SetMaxValue(health);
        slider.SetValue(health);
    }
    if (auto* model = TopBarViewModel::FindModel()) model->GetCharacterHealthBarColor();
    // The count of completed levels is the 0-based index of this level, so 4 completed shows "5"
    // and "6". The numbers keep rising when the list loops: after 23 levels of a 10-order list the
    // bar shows "24" while order 4 is played.
    const int completed = PlayerData::LastPlayedLevel();
    if (view->currentLevelText) view->currentLevelText->SetText(std::to_string(completed + 1));
    if (view->nextLevelText) view->nextLevelText->SetText(std::to_string(completed + 2));
    if (player)
        Controller::PlayerController::ShowBulletsLeft(
            Controller::PlayerController::MagazineCapacity(player->CurrentWeapon));
}

// Needs CurrentLevel to be set. A level without SelectionA offers no path choice here and leaves
// the camera's target group as it was; otherwise the group is rebuilt from the character and the
// one or two choices.
void LevelManager::FramePathChoice() {
    const auto& director = Managers::CameraManager::Instance();
    if (!CurrentLevel->SelectionA || !director || !director->CoverTargetGroup) return;
    auto& group = *director->CoverTargetGroup;
    group.Clear();
    if (const auto& player = Controller::PlayerController::Instance();
        player && player->characterFBX)
        group.AddMember(engine::RefTo(&player->characterFBX->transform()), 1.0f, 1.0f);
    group.AddMember(engine::RefTo(&CurrentLevel->SelectionA->transform()), 2.0f, 1.0f);
    if (CurrentLevel->SelectionB)
        group.AddMember(engine::RefTo(&CurrentLevel->SelectionB->transform()), 2.0f, 1.0f);
}

void LevelManager::SpawnPlayerModel() {
    if (const auto player = ScenePlayer()) player->SpawnCharacterModel();
}

void LevelManager::PreparePlayer() {
    const auto& player = Controller::PlayerController::Instance();
    if (!player) return;
    // Each level starts at full health with a full magazine: hits and shots of
    // earlier levels do not carry over.
    player->RegenerateHealth();
    player->InitializePlayer();
    // Weapons stay hidden and the body IK stays off until Reveal's callback turns them on again.
    player->HideWeapons();
    player->fullbodyIKNonAnim(false);
    if (player->playerWaypoint) player->playerWaypoint->ManageWaypoint();
    // Assigned at each load, even when the level has no paths, so that references to the previous
    // level's lanes do not linger on the player.
    player->SelectA_playerWaypoint = CurrentLevel->PPathA;
    player->SelectB_playerWaypoint = CurrentLevel->PPathB;
    if (player->playerPath)
        player->playerPath->PauseAndNextAnimstring(0.2f, player->stopAnimString);
}

void LevelManager::SetNightVision(bool on) {
    if (NightVisionSpot) NightVisionSpot->SetActive(on);
}

// ---- end and teardown -------------------------------------------------------------------

void LevelManager::ForwardCompleted(const LevelFinishedArgs& args) {
    // Unsubscribes before raising the event, so a listener that ends the level again or loads the
    // next one cannot cause a second LevelCompleted for this level.
    StopForwarding();
    LevelCompleted().Invoke(args);
}

void LevelManager::StopForwarding() {
    // The level may already be destroyed; its event still holds this manager.
    if (auto* level = CurrentLevel.get())
        level->Completed -=
            engine::Bind<void(const LevelFinishedArgs&)>(this, &LevelManager::ForwardCompleted);
}

void LevelManager::OnDestroy() {
    Controller::DamageManager::EnemyKilled() -=
        engine::Delegate<void()>(this, &LevelManager::OnEnemyKilled);
    // Must run before CurrentLevel is reset, since it reaches the level's event through that
    // reference.
    StopForwarding();
    CurrentLevel.Reset();
    levelHandle_.reset();
    SingletonBehaviour<LevelManager>::OnDestroy();
}

// The first part resets the UI, enemies, player path, tutorial and sounds even when no level is
// loaded; the part after the CurrentLevel check needs a level to take down.
void LevelManager::DisposeLevel() {
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CloseLowHealthAnimation();
    ReviveViewModel::AllowAgain();
    if (const auto& ui = UIManager::Instance()) ui->KillSelectionAnimations();
    if (const auto& enemies = Managers::EnemyManager::Instance())
        enemies->EnemiesAreAlerted = false;
    const auto& player = Controller::PlayerController::Instance();
    if (player) {
        if (player->playerPath) player->playerPath->ResetToStart();
        player->EnemiesAreShown = false;
    }
    if (const auto& tutorials = Managers::TutorialManager::Instance()) tutorials->DisposeTutorial();
    // Stays muted until Reveal's callback, so hit sounds are silent while the next level loads.
    if (const auto& sounds = Managers::HitSfxManager::Instance()) sounds->muted = true;
    if (!CurrentLevel) return;
    if (player) player->RecycleFxs();
    // The kill counts are cleared at teardown and not when the level ends, so they can still be
    // read for the level-end parameters.
    KilledBySniper = 0;
    KilledByPistol = 0;
    StopForwarding();
    engine::Addressables::Release(levelHandle_);
    levelHandle_.reset();
    CurrentLevel.Reset();
    if (player) player->DestroyWaypointLanes(-1);
}

// ---- remote name lists ------------------------------------------------------------------

bool LevelManager::ReplaceNameList(const std::string& text, const std::string& arrayKey,
                                   std::vector<std::string>& names) {
    if (text.empty()) {
        engine::LogWarning("LevelManager: no remote \"" + arrayKey + "\"; the level names stay.");
        return false;
    }
    struct Named {
        std::string name;
        int order;
    };
    // Collected apart from names, so a failure halfway through the text leaves the caller's list
    // as it was.
    std::vector<Named> enabled;
    try {
        const auto json = nlohmann::json::parse(text);
        for (const auto& level : json.at(arrayKey)) {
            // A disabled entry is skipped before its name and order are read, so it may lack both.
            // For an enabled entry, a missing key or a wrong type throws and rejects the whole
            // text.
            if (!level.at("Enabled").get<bool>()) continue;
            enabled.push_back({level.at("Name").get<std::string>(), level.at("Order").get<int>()});
        }
    } catch (const std::exception& e) {
        engine::LogWarning("LevelManager: the remote \"" + arrayKey +
                           "\" is unreadable; the level names stay (" + e.what() + ").");
        return false;
    }
    // The stable sort keeps entries of equal order in the sequence of the text: c with order 2,
    // then a and b with order 1, become a, b, c.
    std::stable_sort(enabled.begin(), enabled.end(),
                     [](const Named& a, const Named& b) { return a.order < b.order; });
    // A readable text with no enabled entries empties the list and still returns true.
    names.clear();
    for (auto& level : enabled) names.push_back(std::move(level.name));
    return true;
}

// The load handle is not listed: it belongs to one running load, while the fields here are the
// manager's data.
void LevelManager::Describe(engine::Describer& d) {
    d.Field("levelNameList", levelNameList)
        .Field("loopedLevelNameList", loopedLevelNameList)
        .Field("levelList", levelList)
        .Field("CurrentLevel", CurrentLevel)
        .Field("environmentLight", environmentLight)
        .Field("DaySkyBox", DaySkyBox)
        .Field("NightSkyBox", NightSkyBox)
        .Field("NightVisionSkyBox", NightVisionSkyBox)
        .Field("alertSound", alertSound)
        .Field("VisionInfo", VisionInfo)
        .Field("NightVisionSpot", NightVisionSpot)
        .Field("currentSniperScopeFov", currentSniperScopeFov)
        .Field("KilledBySniper", KilledBySniper)
        .Field("KilledByPistol", KilledByPistol);
}
