/*
 * Fills the settings popup from the saved settings and turns its buttons, switches and slider into
 * changes to the game. Opening runs Bind, which writes the current values into the widgets and
 * then attaches the handlers; closing runs Unbind, which detaches the same handlers. Events go
 * straight to SettingsModel, except those of the sound switch, which pass through the view model
 * so that LocalAudio follows them. The values live in PlayerData, Preferences and the audio
 * manager, and managers are looked up at each use and skipped when absent.
 */
#include "game/flow/screens/SettingsViewModel.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Culture.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/CrossPromoViewModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/FPSController.h"
#include "services/liveops/consent/DataUsageConsentManager.h"

namespace {

using Consent = QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::Localization::Linguara;

constexpr int kUnlimitedFrameRate = 240;
constexpr int kDefaultFrameRate = 48;

// Switches the widget's parent object, not the widget, so whatever else sits under that parent
// appears and disappears with it. A null widget or one without a parent is left alone.
template <class TWidget>
void ShowParent(const engine::Ref<TWidget>& widget, bool show) {
    if (!widget) return;
    if (auto* parent = widget->transform().parent()) parent->gameObject()->SetActive(show);
}

template <class TWidget>
void ShowWidget(const engine::Ref<TWidget>& widget, bool show) {
    if (widget) widget->gameObject()->SetActive(show);
}

// One decimal in the current culture, so the decimal mark can differ: 1.5 may read as 1,5.
std::string SensitivityText(float value) {
    return foundation::FormatValue(engine::Value(value), "0.0", engine::Culture::Current());
}

/// Shows `value` on the toggle without its change handlers hearing of it.
void ShowState(const engine::Ref<Views::ModernToggleElement>& toggle, bool value) {
    if (toggle) toggle->Set(value);
}

}  // namespace

// ---- captions ---------------------------------------------------------------------------

void PopupLabels::Follow(bool follow) {
    // Fill comes ahead of the state check, so a second Follow(true) refreshes the texts but does
    // not subscribe again.
    if (follow) Fill();
    if (follow == following_) return;
    following_ = follow;
    // The delegate is built anew on each call, so Remove relies on the same object and method
    // identifying the earlier subscription. It points at this object, so Follow(true) must be
    // paired with Follow(false) before the labels go away.
    const auto handler =
        engine::Bind<void(const std::string&)>(this, &PopupLabels::OnLanguageChange);
    if (follow)
        Linguara::OnLanguageChange().Add(handler);
    else
        Linguara::OnLanguageChange().Remove(handler);
}

void PopupLabels::OnLanguageChange(const std::string& /*code*/) {
    Fill();
}

// A key without a text gives an empty caption, so no words of the previous language stay behind.
// Entries without a text widget are skipped.
void PopupLabels::Fill() const {
    for (const auto& label : labels)
        if (label.text)
            label.text->SetText(
                LocalizationManager::Lookup(table.get(), label.key).value_or(std::string()));
}

// ---- view -------------------------------------------------------------------------------

void SettingsView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("musicToggle", musicToggle)
        .Field("audioToggle", audioToggle)
        .Field("unlimitedFPSToggle", unlimitedFPSToggle)
        .Field("vibrationToggle", vibrationToggle)
        .Field("topCloseButton", topCloseButton)
        .Field("bottomCloseButton", bottomCloseButton)
        .Field("backgroundCloseButton", backgroundCloseButton)
        .Field("mainMenuButton", mainMenuButton)
        .Field("adSettingsButton", adSettingsButton)
        .Field("restartButton", restartButton)
        .Field("shopButton", shopButton)
        .Field("sensitivitySlider", sensitivitySlider)
        .Field("sensitivityValue", sensitivityValue)
        .Field("captions", captions);
}

// ---- model: actions ---------------------------------------------------------------------

SettingsModel::SettingsModel() : viewModel(SettingsViewModel::Registered()) {}

// Both parents are set on each opening because the same view serves the map and the level: a map
// opening hides them, and the next level opening has to show them again. This is done before Open,
// so the popup appears with the right buttons.
void SettingsModel::OpenPopup(bool frommap) {
    if (!viewModel) return;
    const auto& view = viewModel->View();
    ShowParent(view->restartButton, !frommap);
    ShowParent(view->mainMenuButton, !frommap);
    viewModel->Open({});
}

void SettingsModel::Close() {
    if (viewModel) viewModel->Close({});
}

void SettingsModel::Restart() {
    // The bullet and the cover routine are halted before the level restarts, or they could go on
    // moving things during the retry. A kinematic body no longer answers to forces or gravity.
    if (const auto& bullet = Controller::AsBullet::Instance(); bullet && bullet->rigidBodyComp)
        bullet->rigidBodyComp->SetIsKinematic(true);
    if (const auto& player = Controller::PlayerController::Instance();
        player && player->coverAnimationRoutine)
        player->StopRoutine(player->coverAnimationRoutine);
    if (const auto& game = GameManager::Instance()) game->SettingsRestart();
    // The panel may still be showing from a reload that the restart cuts short.
    if (const auto topBar = TopBarViewModel::FindView(); topBar && topBar->reloadingPanel)
        topBar->reloadingPanel->SetActive(false);
    Close();
}

// Silences the hit sounds and halts the player, then disposes of the level, and only then heads
// for the map. The popup closes at once even when the way to the map still has to wait.
void SettingsModel::MainMenuOpen() {
    const auto& game = GameManager::Instance();
    if (game) {
        game->CustomSetEvents("RESTART");
        game->_restart = true;
    }
    if (const auto& hits = Managers::HitSfxManager::Instance()) hits->muted = true;
    if (const auto& player = Controller::PlayerController::Instance()) {
        player->isGunControl = false;
        if (player->playerPath) player->playerPath->ChangeSpeed(0.0f);
    }
    if (const auto promo = CrossPromoViewModel::Registered()) promo->InitializeCrossPromo();
    if (const auto& levels = LevelManager::Instance()) levels->DisposeLevel();
    // The map comes with the cover's reveal, which a running cover transition
    // (the level's own reveal) would drop: then the player would be left with
    // neither level nor map. So the way to the map waits for the cover to settle.
    const auto& ui = UIManager::Instance();
    // The routine runs on the view model, since this model is a plain class that cannot run one
    // itself.
    if (ui && ui->IsFading() && viewModel)
        viewModel->StartRoutine(LeaveWhenCoverSettles());
    else if (game)
        game->TransitionToNextLevel(false);
    Close();
}

// Static and without captures, so it depends on no model while suspended. The UI manager is
// fetched again at each check, and its absence ends the wait; the game manager is fetched only
// afterwards.
engine::Routine SettingsModel::LeaveWhenCoverSettles() {
    co_await engine::WaitWhile([] {
        const auto& ui = UIManager::Instance();
        return ui && ui->IsFading();
    });
    if (const auto& game = GameManager::Instance()) game->TransitionToNextLevel(false);
}

void SettingsModel::OpenConsentForm() {
    // Opens only when a consent form was ever required (the button is hidden otherwise).
    static_cast<void>(Consent::ShowConsentFormInSettings());
}

// The shop is opened from the callback handed to Close, not alongside the call. Without a view
// model nothing opens.
void SettingsModel::OpenShop() {
    if (!viewModel) return;
    viewModel->Close([] {
        if (const auto& ui = UIManager::Instance()) ui->ShowShopPopup({});
    });
}

// ---- model: settings --------------------------------------------------------------------

bool SettingsModel::Sounds() const {
    // Reads the saved setting and not what can be heard, since the pause mutes all sound while the
    // popup is open.
    return PlayerData::SoundEnabled();
}

void SettingsModel::SetSounds(bool value) {
    // Saved only: the popup pauses the game, and the resume applies the saved setting.
    PlayerData::SetSoundEnabled(value);
}

// The audio manager keeps the opposite sense, muted, hence the negation. The saved setting answers
// only when there is no manager.
bool SettingsModel::Musics() const {
    const auto& audio = Managers::AudioManager::Instance();
    return audio ? !audio->MusicMuted() : PlayerData::MusicEnabled();
}

void SettingsModel::SetMusics(bool value) {
    if (const auto& audio = Managers::AudioManager::Instance())
        audio->SetMusicMuted(!value);
    else
        PlayerData::SetMusicEnabled(value);
}

bool SettingsModel::Vibrations() const {
    return PlayerData::VibrationEnabled();
}

void SettingsModel::SetVibrations(bool value) {
    PlayerData::SetVibrationEnabled(value);
}

bool SettingsModel::UnlimitedFPS() const {
    return PlayerData::UnlimitedFPSEnabled();
}

void SettingsModel::SetUnlimitedFPS(bool value) {
    PlayerData::SetUnlimitedFPSEnabled(value);
    engine::Application::SetTargetFrameRate(value ? kUnlimitedFrameRate : kDefaultFrameRate);
}

// Scales to tenths, rounds to a whole number and scales back: 1.26 becomes 12.6, then 13, then
// 1.3. Halves go to the even tenth, so 0.25 gives 0.2 and 0.75 gives 0.8. Widening to double keeps
// the float's exact value: 0.35f lies just under 0.35 and gives 0.3, where a float product would
// round up to 3.5 and end as 0.4.
float SettingsModel::RoundSensitivity(float value) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 10.0) / 10.0);
}

void SettingsModel::SensitivityChanged(float value) {
    const float rounded = RoundSensitivity(value);
    if (viewModel) {
        const auto& view = *viewModel->View();
        // Puts the slider's handle on the rounded step. A notifying write would call this handler
        // again from inside itself.
        if (view.sensitivitySlider) view.sensitivitySlider->SetValueWithoutNotify(rounded);
        if (view.sensitivityValue) view.sensitivityValue->SetText(SensitivityText(rounded));
    }
    engine::Preferences::SetFloat(SensitivityKey, rounded);
    // A present weapon controller takes the value right away; without one only the saved value
    // changes.
    if (const auto& aim = Controller::FPSController::fpsController())
        aim->scopeSensitivity = rounded;
}

// ---- view model -------------------------------------------------------------------------

engine::Ref<SettingsViewModel> SettingsViewModel::Registered() {
    // The result is an empty reference when there is no UI module, so callers have to test it.
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<SettingsViewModel>() : engine::Ref<SettingsViewModel>();
}

// SetSounds depends on this registration: it only saves, and it is the resume from the pause that
// makes the new setting heard.
void SettingsViewModel::Awake() {
    UIManager::AddPausingPopupType<SettingsViewModel>(UIManager::PausingMatch::ExactClass);
}

// Shows the stored state on the widgets without notifying, so that opening the popup does not
// count as the player changing a setting.
void SettingsViewModel::Bind() {
    auto& view = *View();
    auto& model = Model();
    // With no saved value yet, the sensitivity is 1.0.
    const float sensitivity = engine::Preferences::GetFloat(SettingsModel::SensitivityKey, 1.0f);
    if (view.sensitivityValue) view.sensitivityValue->SetText(SensitivityText(sensitivity));
    if (view.sensitivitySlider) view.sensitivitySlider->SetValueWithoutNotify(sensitivity);
    ShowWidget(view.adSettingsButton, Consent::IsCmpEverRequired());
    model.LocalAudio = PlayerData::SoundEnabled();
    ShowState(view.audioToggle, model.LocalAudio);
    ShowState(view.musicToggle, model.Musics());
    ShowState(view.vibrationToggle, PlayerData::VibrationEnabled());
    ShowState(view.unlimitedFPSToggle, PlayerData::UnlimitedFPSEnabled());
    const auto& game = GameManager::Instance();
    // The shop button is hidden only when a game manager reports a first session; with no manager
    // it is shown.
    ShowWidget(view.shopButton, !(game && game->firstSession));
    // Handlers are attached last, once the widgets hold their values.
    Wiring(true);
}

void SettingsViewModel::Unbind() {
    Wiring(false);
}

// One function both attaches and detaches, so the two lists cannot drift apart: a control added
// here is also released on closing. The delegates are rebuilt on each call and must name the same
// object and method both times.
void SettingsViewModel::Wiring(bool add) {
    auto& view = *View();
    auto& model = Model();
    const auto close = engine::Bind<void()>(&model, &SettingsModel::Close);
    Screens::Wire(view.topCloseButton, close, add);
    Screens::Wire(view.bottomCloseButton, close, add);
    Screens::Wire(view.backgroundCloseButton, close, add);
    Screens::Wire(view.restartButton, engine::Bind<void()>(&model, &SettingsModel::Restart), add);
    Screens::Wire(view.mainMenuButton, engine::Bind<void()>(&model, &SettingsModel::MainMenuOpen),
                  add);
    Screens::Wire(view.shopButton, engine::Bind<void()>(&model, &SettingsModel::OpenShop), add);
    Screens::Wire(view.adSettingsButton,
                  engine::Bind<void()>(&model, &SettingsModel::OpenConsentForm), add);
    // Bound to the view model, unlike the other switches, because LocalAudio has to change along
    // with the saved setting.
    Screens::WireToggle(view.audioToggle,
                        engine::Bind<void(bool)>(this, &SettingsViewModel::OnSoundChanged), add);
    Screens::WireToggle(view.musicToggle,
                        engine::Bind<void(bool)>(&model, &SettingsModel::SetMusics), add);
    Screens::WireToggle(view.vibrationToggle,
                        engine::Bind<void(bool)>(&model, &SettingsModel::SetVibrations), add);
    Screens::WireToggle(view.unlimitedFPSToggle,
                        engine::Bind<void(bool)>(&model, &SettingsModel::SetUnlimitedFPS), add);
    if (view.sensitivitySlider) {
        const auto slider = engine::Bind<void(float)>(&model, &SettingsModel::SensitivityChanged);
        if (add)
            view.sensitivitySlider->onValueChanged().AddListener(slider);
        else
            view.sensitivitySlider->onValueChanged().RemoveListener(slider);
    }
    // The captions follow language changes for the same span as the handlers, from Bind to Unbind.
    view.captions.Follow(add);
}

void SettingsViewModel::OnSoundChanged(bool value) {
    Model().LocalAudio = value;
    Model().SetSounds(value);
}
