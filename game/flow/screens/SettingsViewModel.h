#pragma once
// The settings popup, opened from the top bar in a level and on the map: sound,
// music, vibration and unlimited-frame-rate switches, the aiming-sensitivity
// slider, the consent-form button, the shop, and in a level restart and
// main-menu buttons. It pauses the game while open (by its exact class), and
// the pause mutes every sound; so the sound switch saves its setting at once
// and the resume applies it. Every other change is saved and applied the
// moment it is made; there is no cancel. Bind on opening, unbind on closing.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ModernToggleElement.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"
#include "platform/localisation/StringTable.h"

/// A popup's captions: text widgets by key of the popup's string table,
/// filled when the popup opens and again on a language change while it is open.
struct PopupLabels {
    struct Label {
        std::string key;
        engine::Ref<engine::ui::Text> text;
        void Describe(engine::Describer& d) { d.Field("key", key).Field("text", text); }
    };
    /// Fills every caption and follows language changes (true) or stops (false).
    void Follow(bool follow);
    /// Fills every caption in the current language.
    void Fill() const;
    void Describe(engine::Describer& d) { d.Field("table", table).Field("labels", labels); }

    std::shared_ptr<platform::localisation::StringTable> table;
    std::vector<Label> labels;

private:
    void OnLanguageChange(const std::string& code);
    bool following_ = false;
};

class SettingsView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<Views::ModernToggleElement> musicToggle;
    engine::Ref<Views::ModernToggleElement> audioToggle;
    engine::Ref<Views::ModernToggleElement> unlimitedFPSToggle;
    engine::Ref<Views::ModernToggleElement> vibrationToggle;
    engine::Ref<engine::ui::Button> topCloseButton;
    engine::Ref<engine::ui::Button> bottomCloseButton;
    engine::Ref<engine::ui::Button> backgroundCloseButton;
    /// The restart and main-menu buttons each sit in a parent shown only in a level.
    engine::Ref<engine::ui::Button> mainMenuButton;
    engine::Ref<engine::ui::Button> adSettingsButton;
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Slider> sensitivitySlider;
    engine::Ref<engine::ui::Text> sensitivityValue;
    PopupLabels captions;
};

class SettingsViewModel;

class SettingsModel {
public:
    SettingsModel();

    /// Shows the restart and main-menu buttons only in a level, then opens.
    void OpenPopup(bool frommap);
    void Close();
    /// Stops the projectile in flight and the cover animation, retries the level.
    void Restart();
    /// Leaves the level for the map (the level counts as restarted).
    void MainMenuOpen();
    /// Closes, then opens the shop.
    void OpenShop();
    /// The consent manager's detailed form.
    void OpenConsentForm();

    // ---- settings ----
    [[nodiscard]] bool Sounds() const;
    /// Saves at once; the resume from this pausing popup applies it.
    void SetSounds(bool value);
    [[nodiscard]] bool Musics() const;
    void SetMusics(bool value);
    [[nodiscard]] bool Vibrations() const;
    void SetVibrations(bool value);
    [[nodiscard]] bool UnlimitedFPS() const;
    /// Saves and sets the target frame rate (240 on, 48 off) at once.
    void SetUnlimitedFPS(bool value);
    /// Rounds to one decimal (halves to even), shows, saves and applies it.
    void SensitivityChanged(float value);

    /// `value` rounded to one decimal, halves to even.
    [[nodiscard]] static float RoundSensitivity(float value);
    /// The saved key of the aiming sensitivity (default 1).
    static constexpr const char* SensitivityKey = "AimSensitivity";

    /// The sound switch's state while the popup is open.
    bool LocalAudio = true;

private:
    static engine::Routine LeaveWhenCoverSettles();

    Screens::ViewModelLink<SettingsViewModel> viewModel;
};

class SettingsViewModel : public Bindmere::Core::ViewModel<SettingsView, SettingsModel> {
public:
    [[nodiscard]] static engine::Ref<SettingsViewModel> Registered();

    void Awake() override;
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

private:
    void Wiring(bool add);
    void OnSoundChanged(bool value);
};
