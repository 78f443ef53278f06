/*
 * Connects the map's settings popup to the sound and vibration settings. Bind copies the current
 * settings into the toggles and then attaches the handlers, and Unbind detaches them. A toggle
 * change goes to the model, which passes it to the audio manager or to the player data. The model
 * keeps no copy of its own, so each opening shows the settings as they are then.
 */
#include "game/flow/screens/MapSettingsViewModel.h"

#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/flow/level/PlayerData.h"

namespace {}  // namespace

void MapSettingsView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("audioToggle", audioToggle)
        .Field("vibrationToggle", vibrationToggle)
        .Field("closeButton", closeButton)
        .Field("captions", captions);
}

MapSettingsModel::MapSettingsModel() : viewModel(MapSettingsViewModel::Registered()) {}

void MapSettingsModel::Close() {
    if (viewModel) viewModel->Close({});
}

// A running audio manager has the last word, and its muted state is the reverse of the toggle:
// muted shows as off. The stored flag is used only when there is no manager.
bool MapSettingsModel::Sounds() const {
    const auto& audio = Managers::AudioManager::Instance();
    return audio ? !audio->Muted() : PlayerData::SoundEnabled();
}

// Chooses its target as Sounds does, so that a value set here is read back from the same place.
void MapSettingsModel::SetSounds(bool value) {
    if (const auto& audio = Managers::AudioManager::Instance())
        audio->SetMuted(!value);
    else
        PlayerData::SetSoundEnabled(value);
}

bool MapSettingsModel::Vibrations() const {
    return PlayerData::VibrationEnabled();
}

void MapSettingsModel::SetVibrations(bool value) {
    PlayerData::SetVibrationEnabled(value);
}

engine::Ref<MapSettingsViewModel> MapSettingsViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<MapSettingsViewModel>() : engine::Ref<MapSettingsViewModel>();
}

void MapSettingsViewModel::Bind() {
    auto& view = *View();
    auto& model = Model();
    // Shown before the handlers listen: showing a stored setting changes nothing.
    if (view.audioToggle) view.audioToggle->Set(model.Sounds());
    if (view.vibrationToggle) view.vibrationToggle->Set(model.Vibrations());
    Wiring(true);
}

void MapSettingsViewModel::Unbind() {
    Wiring(false);
}

// One path serves both directions, so a control added here is also released by Unbind. The
// captions start and stop following along with the handlers.
void MapSettingsViewModel::Wiring(bool add) {
    auto& view = *View();
    auto& model = Model();
    Screens::Wire(view.closeButton, engine::Bind<void()>(&model, &MapSettingsModel::Close), add);
    Screens::WireToggle(view.audioToggle,
                        engine::Bind<void(bool)>(&model, &MapSettingsModel::SetSounds), add);
    Screens::WireToggle(view.vibrationToggle,
                        engine::Bind<void(bool)>(&model, &MapSettingsModel::SetVibrations), add);
    view.captions.Follow(add);
}
