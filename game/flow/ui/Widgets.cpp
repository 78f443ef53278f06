/*
 * Gives buttons their haptic and sound feedback and fills two small widgets once at creation. Both
 * button classes end in ClickSound, which picks between the vision sound and a random clip and
 * stays silent without an audio manager. ButtonAudio listens to a separate button from Awake until
 * OnDestroy, while ButtonAdvanced is the button and adds its feedback to the click itself.
 */
#include "game/flow/ui/Widgets.h"

#include "engine/core/Random.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

using Managers::AudioManager;

/// The vision sound, or a random click sound of `type`.
void ClickSound(AudioManager::ButtonType type, bool vision) {
    const auto& audio = AudioManager::Instance();
    if (!audio) return;
    if (vision) {
        audio->VisionSound();
        return;
    }
    const auto& clips = audio->ObjectTypeSoundSelect(type);
    if (clips.empty()) return;  // no clip of that kind: a silent click
    // Relies on Range leaving out its upper bound: three clips give index 0, 1 or 2. The empty
    // test above keeps the range from being 0 to 0.
    audio->ButtonClick(
        clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace

void ButtonAudio::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (_button) _button->onClick().AddListener(engine::Bind<void()>(this, &ButtonAudio::OnClick));
}

// Must name the same object and method pair that Awake added, or the listener would stay on the
// button.
void ButtonAudio::OnDestroy() {
    if (_button)
        _button->onClick().RemoveListener(engine::Bind<void()>(this, &ButtonAudio::OnClick));
}

void ButtonAudio::OnClick() {
    if (EnableVibration) Managers::VibrationManager::Haptic(vibrationType);
    // Decided before EnableSound is read, so a vision button sounds even when EnableSound is off.
    if (visionButton) {
        ClickSound(buttonType, true);
        return;
    }
    if (EnableSound) ClickSound(buttonType, false);
}

void ButtonAudio::Describe(engine::Describer& d) {
    d.Field("EnableSound", EnableSound)
        .Field("buttonType", buttonType)
        .Field("EnableVibration", EnableVibration)
        .Field("vibrationType", vibrationType)
        .Field("visionButton", visionButton);
}

void ButtonAdvanced::OnPointerClick(engine::ui::PointerEventData& eventData) {
    // The base button handles the click first; the feedback follows without the enable flags
    // ButtonAudio has.
    Button::OnPointerClick(eventData);
    Managers::VibrationManager::Haptic(vibrateType);
    ClickSound(buttonType, visionButton);
}

void ButtonAdvanced::Describe(engine::Describer& d) {
    Button::Describe(d);
    d.Field("buttonType", buttonType)
        .Field("vibrateType", vibrateType)
        .Field("visionButton", visionButton);
}

void TopTextView::Start() {
    const auto& texts = LocalizationManager::Instance();
    if (!texts) return;
    const auto text = texts->GetLocalizationString("Special Offer");
    if (!text) return;  // no translation: both keep their scene texts
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // Splits at single blanks. "Special Offer" has its blank at 7, giving "Special"; the search
    // then starts at 8, finds none, and substr takes the rest, "Offer".
    while (true) {
        const auto blank = text->find(' ', from);
        pieces.push_back(text->substr(from, blank - from));
        if (blank == std::string::npos) break;
        from = blank + 1;
    }
    // A piece is pushed before the loop can end, so pieces[0] exists even for an empty text. A
    // one-word text clears offerText.
    if (specialText) specialText->SetText(pieces[0]);
    if (offerText) offerText->SetText(pieces.size() >= 2 ? pieces[1] : std::string());
}

namespace Controls {
void SlideLoadingControl::Awake() {
    const auto image = GetComponent<engine::ui::Image>();
    // Without an image or slides the scene's own picture stays.
    if (!image || slideImgs.empty()) return;
    image->SetSprite(slideImgs[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(slideImgs.size())))]);
}
}  // namespace Controls
