#pragma once
// Small scene widgets: click feedback for buttons (a haptic tap, then either
// the night-vision sound or a random click sound of the button's kind), the
// two-line "Special Offer" header, and a loading slide with a random
// picture. Main thread only.

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"

/// Click feedback for the button on the same object.
class ButtonAudio : public engine::Component {
public:
    using ButtonType = Managers::AudioManager::ButtonType;
    using VibrationType = Managers::VibrationManager::VibrationType;

    void Awake() override;
    void OnDestroy() override;
    /// The click: haptic (when enabled), then the vision sound or a click sound.
    void OnClick();
    void Describe(engine::Describer& d) override;

    bool EnableSound = true;
    ButtonType buttonType = ButtonType::DefaultButton;
    bool EnableVibration = true;
    VibrationType vibrationType = VibrationType::Selection;
    bool visionButton = false;

private:
    engine::Ref<engine::ui::Button> _button;
};

/// A button with its own click feedback: always a haptic tap and a sound.
class ButtonAdvanced : public engine::ui::Button {
public:
    using ButtonType = Managers::AudioManager::ButtonType;
    using VibrationType = Managers::VibrationManager::VibrationType;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void Describe(engine::Describer& d) override;

    ButtonType buttonType = ButtonType::DefaultButton;
    VibrationType vibrateType = VibrationType::Selection;
    bool visionButton = false;
};

/// The "Special Offer" header: its first word, then its second.
class TopTextView : public engine::Component {
public:
    void Start() override;
    void Describe(engine::Describer& d) override {
        d.Field("specialText", specialText).Field("offerText", offerText);
    }

    engine::Ref<engine::ui::Text> specialText;
    engine::Ref<engine::ui::Text> offerText;
};

namespace Controls {
/// Shows a random one of its slides on its own image when created.
class SlideLoadingControl : public engine::Component {
public:
    void Awake() override;
    void Describe(engine::Describer& d) override { d.Field("slideImgs", slideImgs); }

    std::vector<std::shared_ptr<engine::ui::Sprite>> slideImgs;
};
}  // namespace Controls
