/*
 * Drives the full-screen loading cover, the level map, the popups and the pause that goes with
 * them. A request to show a popup looks its view model up in the screen registry, stores the
 * caller's close callback and opens it, at once or after a real-time delay. Opening and closing
 * come back through the view models' activation events, from which activePopups and the game's
 * Paused value are kept. The cover's two directions share one set of fade fields, so a new fade
 * must first settle a running one. InitializeUi has to run before the lookups can find initialised
 * screens.
 */
#include "game/flow/ui/UIManager.h"

#include <algorithm>
#include <typeindex>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Timing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiAssets.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/economy/rewards/MissionViewModel.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapSettingsViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/weapons/Gun.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"
#include "services/liveops/haptics/Vibrator.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;
using ActivationHandler = engine::Delegate<void(Bindmere::Core::ViewModelBase&)>;

// LoadingSprite joins this and the sprite name by plain concatenation, so the closing slash has to
// stay.
constexpr const char* kLoadingScreen = "LoadingScreen/";

engine::Ref<engine::ui::Sprite> LoadingSprite(const std::string& name) {
    return engine::Resources::Load<engine::ui::Sprite>(kLoadingScreen + name);
}

// Gives an empty reference both when there is no registry and when the registry lacks the type, so
// callers need a single test. Being registered does not mean being initialised, which is why
// several callers also ask Initialized().
template <class TViewModel>
engine::Ref<TViewModel> Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<TViewModel>() : engine::Ref<TViewModel>();
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------

void UIManager::Awake() {
    // The events are shared by all view models and not owned by this object, so each handler added
    // here must be removed in OnDestroy with the same object and method.
    Bindmere::Core::ViewModelBase::Activated() +=
        ActivationHandler(this, &UIManager::OnViewModelActivated);
    Bindmere::Core::ViewModelBase::Deactivated() +=
        ActivationHandler(this, &UIManager::OnViewModelDeactivated);
}

void UIManager::OnDestroy() {
    Bindmere::Core::ViewModelBase::Activated() -=
        ActivationHandler(this, &UIManager::OnViewModelActivated);
    Bindmere::Core::ViewModelBase::Deactivated() -=
        ActivationHandler(this, &UIManager::OnViewModelDeactivated);
    SingletonBehaviour<UIManager>::OnDestroy();
}

// The order matters: the registry is initialised first, because the daily reward and the top bar
// are looked up through it and the top bar has no model before that.
void UIManager::InitializeUi() {
    showIntersVictoryScreen = true;
    if (const auto& registry = Bindmere::Core::UIModule::Instance()) registry->InitializeModule();
    if (const auto daily = Registered<DailyRewardViewModel>()) daily->AdjustDailyRewards();
    TopBarViewModel::OpenAtGameStart();
    SetLoadingScreenImages();
}

// ---- cover pictures ---------------------------------------------------------------------

void UIManager::LoadActiveCharacter() {
    // The default character's key is only the fallback for a player with no saved choice.
    const std::string key = engine::Preferences::GetString(
        CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY,
        defaultCharacter ? defaultCharacter->SaveKey : std::string());
    // Cleared first, so a saved key that matches no listed character leaves null instead of the
    // previous character. SetLoadingScreenImages relies on that to fall back to the default cover.
    activeCharacter = nullptr;
    for (const auto& character : allCharacters)
        if (character && character->SaveKey == key) {
            activeCharacter = character;
            return;
        }
}

// Each way this can fail with an engine exception, whether thrown here or by the calls inside,
// ends in the catch block, which logs it and shows the default cover. A missing character or
// picture therefore does not stop InitializeUi.
void UIManager::SetLoadingScreenImages() {
    try {
        LoadActiveCharacter();
        if (!activeCharacter) throw engine::InvalidOperationException("No character is equipped.");
        // The default character has no picture of its own on the cover; the default background
        // alone stands for it.
        if (activeCharacter->ItemIcon == Models::ItemIcon::CharacterDefault) {
            ShowDefaultCover();
            return;
        }
        if (!characterImage || !backgroundImage)
            throw engine::NullReferenceException("The cover has no pictures.");
        characterImage->SetSprite(LoadingSprite(engine::EnumToString(activeCharacter->ItemIcon)));
        // ShowDefaultCover leaves this image fully transparent, so the colour must be restored or
        // the new sprite would stay invisible.
        characterImage->SetColor(engine::Color::white());
        backgroundImage->SetSprite(
            LoadingSprite(engine::EnumToString(ResourceEnums::BackgroundImage::Loading_bg)));
    } catch (const engine::Exception& e) {
        engine::LogInfo(e.ToString());
        ShowDefaultCover();
    }
}

// Also the fallback when pictures are missing, so each image is tested on its own and either may
// be absent.
void UIManager::ShowDefaultCover() {
    if (backgroundImage)
        backgroundImage->SetSprite(
            LoadingSprite(engine::EnumToString(ResourceEnums::BackgroundImage::Loading_default)));
    if (characterImage) {
        characterImage->SetSprite(nullptr);
        // Zero opacity keeps the image, now without a sprite, from drawing over the background.
        characterImage->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    }
}

// ---- cover ------------------------------------------------------------------------------

void UIManager::FadeIn(Action onStart, Action onComplete, float /*duration*/, float delay) {
    // If a covering fade is already running, this request is dropped and neither of its callbacks
    // runs. The duration argument is not used: the cover closes in one step once the delay is
    // over.
    if (!SettleRunningFade(true)) return;
    if (!_fade || _fade->alpha() >= 1.0f) {
        // Already covered: go on at once, so no chained step stalls.
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    // The tip is chosen before the cover becomes visible, so the player does not see it change.
    if (const auto& tips = TipManager::Instance()) tips->GetRandomTip();
    // A finished reveal switches the cover object off, so it has to be active again before its
    // opacity is raised.
    _fade->gameObject()->SetActive(true);
    Fade(1.0f, 1e-6f, delay, std::move(onStart), std::move(onComplete), false);
}

// Mirror of FadeIn, but this one honours the duration. With no cover, or one already transparent,
// both callbacks run before the method returns, so callers must not count on a later frame.
void UIManager::FadeOut(Action onStart, Action onComplete, float duration, float delay) {
    if (!SettleRunningFade(false)) return;
    if (!_fade || _fade->alpha() <= 0.0f) {
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    // The last argument switches the cover object off once it is transparent; FadeIn turns it on
    // again.
    Fade(0.0f, duration, delay, std::move(onStart), std::move(onComplete), true);
}

// Tells the caller whether it may start its own fade. With nothing running the answer is yes; the
// same direction is refused; the opposite direction is first completed, which runs its callbacks
// inside this call. For example, FadeIn during a reveal finishes the reveal at opacity 0 and then
// covers from there.
bool UIManager::SettleRunningFade(bool covering) {
    if (!fading_) return true;
    if (fadingIn_ == covering) {
        // The same transition again (a second Retry or Continue press): once is enough.
        engine::LogWarning(std::string("UIManager: the cover is already ") +
                           (covering ? "covering; FadeIn" : "revealing; FadeOut") + " ignored.");
        return false;
    }
    // The other way (a retry during the reveal): the running fade ends at once, calls and all.
    if (const auto running = fadeTween_.lock()) running->Complete();
    fading_ = false;
    return true;
}

void UIManager::Fade(float to, float duration, float delay, Action onStart, Action onComplete,
                     bool deactivateAtEnd) {
    fading_ = true;
    // FadeIn passes 1 and FadeOut passes 0, so the target alone gives the direction that
    // SettleRunningFade compares.
    fadingIn_ = to >= 1.0f;
    // Each fade captures its own number, so a late callback can tell whether a newer fade has
    // taken over.
    const unsigned fade = ++fadeNumber_;
    // The callbacks hold these references and test them before use, because the cover or this
    // manager may be destroyed while the tween is still running.
    auto cover = _fade;
    auto self = engine::RefTo(this);
    auto tween = engine::Tweens::To([cover] { return cover ? cover->alpha() : 0.0f; },
                                    [cover](const float& a) {
                                        if (cover) cover->SetAlpha(a);
                                    },
                                    to, duration);
    // Ignoring the time scale lets the cover move while the game is paused.
    tween->SetDelay(delay).SetIgnoreTimeScale(true).SetTarget(cover.get());
    // The start call runs once, also when the fade is completed before its delay is out.
    auto start = std::make_shared<Action>(std::move(onStart));
    // The callback sits behind a shared pointer because the tween's start and completion handlers
    // each hold a copy of this lambda. Swapping in an empty action before the call makes the
    // second run find nothing to do.
    const auto runStart = [start] {
        if (*start) std::exchange(*start, Action{})();
    };
    tween->OnStart(runStart);
    // A fade ends once: completed, or killed (its cover gone) before that. The
    // kill that follows a completion must not end the fade the completion started.
    const auto ended = [self, fade] {
        // Example: fade 1 completes and its callback starts fade 2, so fadeNumber_ is 2. The kill
        // of fade 1 then arrives with 1, does not match, and fading_ stays true for fade 2.
        if (self && self->fadeNumber_ == fade) self->fading_ = false;
    };
    tween->OnComplete([ended, runStart, cover, onComplete, deactivateAtEnd] {
        runStart();
        // The fade is marked ended before onComplete, so a fade started from that callback is not
        // taken for a clash with this one.
        ended();
        // Must come before onComplete: if that callback starts a FadeIn, switching the cover off
        // afterwards would hide the new fade.
        if (deactivateAtEnd && cover) cover->gameObject()->SetActive(false);
        if (onComplete) onComplete();
    });
    tween->OnKill(ended);
    fadeTween_ = tween;
}

// ---- popups -----------------------------------------------------------------------------

void UIManager::ShowVictoryPopup(int earnedMoney, Action onPopupClosed, bool immediate) {
    // Fills the victory model now and opens the popup later, so the sums use the state at the
    // moment of winning, not at the moment of showing. The order of the money steps matters, since
    // the total reads the bonuses set just before it.
    auto& model = VictoryModel::Current();
    if (isExplosionHappened) {
        model.ExMoney.SetValue(model.ExMoney.Value() + 200);
        // Cleared once paid, so the 200 is not added again at the next victory.
        isExplosionHappened = false;
    }
    const auto& gun = Controller::Gun::gun();
    // Without a gun the clip counts as 0 and the bonus is 0. A clip of 1 also gives 0, 3 gives 100
    // * 2 = 200, and 4 or more stays at 300.
    const int clip = gun ? gun->Clip : 0;
    // The multi-kill bonus never takes coins away, whatever the clip holds.
    model.OneShotMoney.SetValue(std::max(0, 100 * std::min(clip - 1, 3)));
    // Adds to what the model already holds. From 0, with 100 earned, 50 for heads, 200 for the
    // explosion and 200 from the clip, the result is 550.
    model.EarnedMoney.SetValue(model.EarnedMoney.Value() + earnedMoney + model.HeadMoney.Value() +
                               model.ExMoney.Value() + model.OneShotMoney.Value());
    model.LevelComplete.SetValue(1000);
    const auto victory = VictoryViewModel::Registered();
    if (victory && victory->View()) {
        if (const auto& text = victory->View()->totalKillCount)
            text->SetText(std::to_string(victory->TotalDeadCount));
        if (const auto& text = victory->View()->headShotCount)
            text->SetText(std::to_string(victory->HeadShotCount));
    }
    // Reads the chest flag before the next line clears it for the following level.
    model.Money.SetValue(isChestHit ? 400 : 150);
    isChestHit = false;
    model.Gold.SetValue(10);
    model.CompletedInteraction = false;
    model.closeAction = std::move(onPopupClosed);
    model.InitializeAdStateTracking();
    // Keeps the settings from being opened while the popup is pending; OpenVictory enables the
    // button again.
    TopBarViewModel::SetSettingsInteractable(false);
    // The callback looks the manager up when the delay ends instead of holding a pointer to this
    // one.
    DelayedInvoke(immediate ? 4.0f : 3.5f, [] {
        if (const auto& ui = UIManager::Instance()) ui->OpenVictory();
    });
}

// Second half of ShowVictoryPopup, run after its delay. It expects the model to be filled already
// and only handles what is on screen.
void UIManager::OpenVictory() {
    TopBarViewModel::SetShowMoney(true);
    if (const auto& panels = DistanceGUIManager::distanceGUI(); panels && panels->DistancePanel)
        panels->DistancePanel->SetActive(false);
    if (showIntersVictoryScreen)
        if (const auto& game = GameManager::Instance())
            game->ShowInterstitial("VictoryScreenIntersShow");
    if (const auto victory = VictoryViewModel::Registered()) {
        victory->Open({});
        // The popup's own audio source takes over the audio manager's current mute state each time
        // it opens.
        if (victory->View())
            if (const auto& content = victory->View()->contentRoot())
                if (const auto source = content->GetComponent<engine::AudioSource>())
                    if (const auto& audio = Managers::AudioManager::Instance())
                        source->SetMute(audio->Muted());
    } else {
        engine::LogWarning("UIManager: no victory popup is registered.");
    }
    TopBarViewModel::SetSettingsInteractable(true);
    if (ResourceGet().Count() > 0) {
        ResourceGet().Invoke(Managers::Resources_Enum::Money, 150);
        ResourceGet().Invoke(Managers::Resources_Enum::Gold, 10);
    }
}

// The vibration comes before the lookup, so it is felt even in a scene with no defeat popup. In
// that case the method returns without calling onPopupClosed.
void UIManager::ShowDefeatPopup(Action onPopupClosed, bool /*immediate*/) {
    if (PlayerData::VibrationEnabled())
        QuorvaleGames::VibrationModule::Vibrator::VibratePreset(
            QuorvaleGames::VibrationModule::VibrationPreset::Error);
    const auto defeat = Registered<DefeatViewModel>();
    if (!defeat || !defeat->Initialized()) {
        engine::LogWarning("UIManager: no defeat popup is registered.");
        return;
    }
    defeat->Model().closeAction = std::move(onPopupClosed);
    defeat->Model().InitializeAdState();
    // The captured reference is tested again when the delay ends, since the popup may have been
    // destroyed in that second.
    DelayedInvoke(1.0f, [defeat] {
        if (!defeat) return;
        defeat->Open({});
        if (const auto& panels = DistanceGUIManager::distanceGUI(); panels && panels->DistancePanel)
            panels->DistancePanel->SetActive(false);
    });
}

void UIManager::ShowShopPopup(Action onClosed) {
    const auto shop = ViewModels::ShopViewModel::Registered();
    if (!shop || !shop->Initialized()) {
        engine::LogWarning("UIManager: no shop popup is registered.");
        return;
    }
    // The mute state is copied before the shop opens, so no opening sound escapes a muted game.
    if (shop->View())
        if (const auto& content = shop->View()->PopupContentRoot())
            if (const auto source = content->GetComponent<engine::AudioSource>())
                if (const auto& audio = Managers::AudioManager::Instance())
                    source->SetMute(audio->Muted());
    auto& model = shop->Model();
    // The close action is stored before Open, so it is in place however soon the shop is closed.
    model.customCloseAction = std::move(onClosed);
    model.Initialize();
    TopBarViewModel::SetShowMoney(true);
    shop->Open({});
}

// Opens the shop without closing the popup beneath it. The flag is up only during this call, so it
// affects just the activations raised before ShowShopPopup returns.
void UIManager::ShowShopOnTop() {
    openOnTop = true;
    ShowShopPopup([] {
        const auto& ui = UIManager::Instance();
        // Runs when the shop closes. Only if exactly one popup remains, and it is the victory
        // screen, is the money display turned on again.
        if (!ui || ui->activePopups.size() != 1) return;
        const auto& open = ui->activePopups.front();
        if (open == typeid(VictoryViewModel)) TopBarViewModel::SetShowMoney(true);
    });
    openOnTop = false;
}

void UIManager::ShowMap(Action onContinueClicked) {
    const auto map = _mapView ? _mapView->GetComponent<MapView>() : engine::Ref<MapView>();
    if (map) {
        _mapView->SetActive(true);
        // The map takes over the continue callback, so the flow goes on from the map and not from
        // here.
        map->Initialize(PlayerData::LastPlayedLevel(), std::move(onContinueClicked));
    } else {
        // Without a map nothing could ever press its continue: the flow goes on.
        engine::LogWarning("UIManager: no level map in the scene; going on to the next level.");
        if (onContinueClicked) onContinueClicked();
    }
    TopBarViewModel::ShowMapBar();
    if (Adhaven::Banner().IsShowing()) Adhaven::Banner().Hide();
    // Marks that no level is being played while the map is up. HideMap does not set it back.
    if (const auto& game = GameManager::Instance()) game->inGamePlay = false;
}

// Undoes the map's view: camera back to the player, top bar back to the level layout. The gameplay
// flag is left to others.
void UIManager::HideMap() {
    if (_mapView) _mapView->SetActive(false);
    if (const auto& director = Managers::CameraManager::Instance())
        director->SetGameState(Managers::CameraManager::GameState::PlayerTPS);
    TopBarViewModel::ShowLevelBar();
}

// The counter goes up for each request, including those where no popup can be shown.
void UIManager::ShowRateUsPopup(Action onPopupClosed) {
    ++rateUsShown_;
    const auto rateUs = Registered<RateUsViewModel>();
    if (!rateUs || !rateUs->Initialized()) {
        // Without the rate-us screen the flow goes on as if it closed.
        engine::LogInfo("UIManager: rate-us popup asked for.");
        if (onPopupClosed) onPopupClosed();
        return;
    }
    rateUs->Model().CloseAction = std::move(onPopupClosed);
    rateUs->Open({});
}

// The start menu and the selection screen take the close callback through Open itself, unlike the
// popups whose model stores it. Without a registered screen nothing happens and the callback is
// not called.
void UIManager::ShowStartMenuPopup(Action onPopupClosed) {
    if (const auto menu = Registered<StartMenuViewModel>()) menu->Open(std::move(onPopupClosed));
}

void UIManager::ShowSelectioPopup(Action onPopupClosed) {
    if (const auto choice = Registered<SelectionViewModel>())
        choice->Open(std::move(onPopupClosed));
}
void UIManager::CloseSelectionPopup() {
    if (const auto choice = Registered<SelectionViewModel>()) choice->Close({});
}
void UIManager::KillSelectionAnimations() {
    // The animations belong to the view's widgets, so a screen without a view is skipped.
    if (const auto choice = Registered<SelectionViewModel>(); choice && choice->View())
        choice->KillAnimations();
}
void UIManager::MissionPopupOpen(Action onPopupClosed) {
    const auto missions = Registered<MissionViewModel>();
    // Returns without calling onPopupClosed, so a caller must not rely on it where the mission
    // screen may be absent.
    if (!missions || !missions->Initialized()) return;
    missions->Model().CloseAction = std::move(onPopupClosed);
    missions->Open({});
}
void UIManager::MapSettingsPopupOpen(Action onPopupClosed) {
    const auto settings = Registered<MapSettingsViewModel>();
    if (!settings || !settings->Initialized()) return;
    settings->Model().CloseAction = std::move(onPopupClosed);
    settings->Open({});
}

// Uses real time, so a paused game does not hold a popup back. While this object is inactive the
// request is dropped and the callback does not run.
void UIManager::DelayedInvoke(float delay, Action callback) {
    if (!gameObject()->activeInHierarchy()) return;
    engine::Timing::RunDelayed(*this, delay, std::move(callback), engine::TimingClock::Realtime);
}

// ---- pause tracking ---------------------------------------------------------------------

std::vector<UIManager::PausingRule>& UIManager::PausingRules() {
    // The shared list starts with these four popups, and AddPausingRule extends the same list
    // because it is returned by reference.
    struct Listed {
        std::vector<PausingRule> rules{{typeid(DefeatViewModel), &IsA<DefeatViewModel>},
                                       {typeid(VictoryViewModel), &IsA<VictoryViewModel>},
                                       {typeid(RateUsViewModel), &IsA<RateUsViewModel>},
                                       {typeid(ReviveViewModel), &IsA<ReviveViewModel>}};
    };
    return engine::ResetOnce::Static<Listed>().rules;
}

// A rule with its own test decides by that test. A rule made from a type alone compares the
// object's actual type, so a class derived from the listed one does not match.
bool UIManager::PausingRule::Matches(const ViewModelBase& viewModel) const {
    return isA ? isA(viewModel) : std::type_index(typeid(viewModel)) == type;
}

bool UIManager::IsPausingPopup(const ViewModelBase& viewModel) {
    const auto& rules = PausingRules();
    return std::any_of(rules.begin(), rules.end(),
                       [&](const PausingRule& rule) { return rule.Matches(viewModel); });
}

void UIManager::AddPausingPopupType(std::type_index viewModelType) {
    AddPausingRule({viewModelType});
}

// Rules are unique by type and the first one wins: adding a listed type again changes nothing,
// even if the new rule carries a different test.
void UIManager::AddPausingRule(PausingRule rule) {
    auto& rules = PausingRules();
    if (std::none_of(rules.begin(), rules.end(),
                     [&](const PausingRule& listed) { return listed.type == rule.type; }))
        rules.push_back(rule);
}

// The new popup is listed before the old one is closed, so the list does not become empty in
// between and the game does not briefly resume. With defeat open, activating revive gives defeat
// and revive, then closing defeat leaves revive, and Paused stays true.
void UIManager::OnViewModelActivated(ViewModelBase& viewModel) {
    if (IsPausingPopup(viewModel)) {
        const ViewModelBase& model = viewModel;
        AddActivePopup(std::type_index(typeid(model)));
        // A popup opened on top is listed for the pause but does not become the current one, so
        // the popup below stays open and remains the one to be closed by the next replacement.
        if (!openOnTop) {
            if (currentViewModel && currentViewModel.get() != &viewModel)
                currentViewModel->Close({});
            currentViewModel = engine::RefTo(&viewModel);
        }
    }
    // Outside the type test on purpose of effect: activating a screen that does not pause still
    // sets Paused again while a pausing popup is listed.
    if (!activePopups.empty())
        if (const auto& game = GameManager::Instance()) game->Paused.SetValue(true);
}

// Runs for all view models, not just pausing ones. Removing an unlisted type does nothing, and
// Paused turns false only when no listed popup is left.
void UIManager::OnViewModelDeactivated(ViewModelBase& viewModel) {
    const ViewModelBase& model = viewModel;
    RemoveActivePopup(std::type_index(typeid(model)));
    if (activePopups.empty())
        if (const auto& game = GameManager::Instance()) game->Paused.SetValue(false);
}

// Each type is held at most once, so two open popups of the same type count as one and the first
// to close removes the entry.
void UIManager::AddActivePopup(std::type_index popupType) {
    if (std::find(activePopups.begin(), activePopups.end(), popupType) != activePopups.end())
        return;
    activePopups.push_back(popupType);
}

void UIManager::RemoveActivePopup(std::type_index popupType) {
    auto found = std::find(activePopups.begin(), activePopups.end(), popupType);
    // Erasing the end iterator would be undefined behaviour, so a type that is not listed must be
    // skipped.
    if (found != activePopups.end()) activePopups.erase(found);
}

// Run-time state such as the fade fields and activePopups is left out. A value described for
// showIntersVictoryScreen lasts only until InitializeUi sets it to true.
void UIManager::Describe(engine::Describer& d) {
    d.Field("_fade", _fade)
        .Field("_mapView", _mapView)
        .Field("backgroundImage", backgroundImage)
        .Field("characterImage", characterImage)
        .Field("allCharacters", allCharacters)
        .Field("defaultCharacter", defaultCharacter)
        .Field("InGamePanel", InGamePanel)
        .Field("TapToPlay", TapToPlay)
        .Field("showIntersVictoryScreen", showIntersVictoryScreen)
        .Field("isExplosionHappened", isExplosionHappened)
        .Field("isChestHit", isChestHit);
}
