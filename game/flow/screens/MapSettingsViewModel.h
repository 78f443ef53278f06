#pragma once
// The map's settings popup: sound and vibration switches, saved and applied
// the moment they change (it does not pause the game, so sound follows the
// switch at once). Bind on opening, unbind on closing. Main thread only.

#include <functional>
#include <string>

#include "engine/ui/Selectables.h"
#include "foundation/screens/ModernToggleElement.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/screens/SettingsViewModel.h"

class MapSettingsView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<Views::ModernToggleElement> audioToggle;
    engine::Ref<Views::ModernToggleElement> vibrationToggle;
    engine::Ref<engine::ui::Button> closeButton;
    PopupLabels captions;
};

class MapSettingsViewModel;

class MapSettingsModel {
public:
    MapSettingsModel();

    void Close();

    /// Sound on; setting it saves and applies it at once.
    [[nodiscard]] bool Sounds() const;
    void SetSounds(bool value);
    [[nodiscard]] bool Vibrations() const;
    void SetVibrations(bool value);

    /// Stored by the UI manager when it opens the popup; nothing runs it.
    std::function<void()> CloseAction;

private:
    Screens::ViewModelLink<MapSettingsViewModel> viewModel;
};

class MapSettingsViewModel : public Bindmere::Core::ViewModel<MapSettingsView, MapSettingsModel> {
public:
    [[nodiscard]] static engine::Ref<MapSettingsViewModel> Registered();

    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

private:
    void Wiring(bool add);
};
