/*
 * Turns a state flag into what a small widget displays: objects switched on or off, or one of two
 * sprites. An unset object or image is skipped, so the flag can change without it.
 */
#include "foundation/screens/Elements.h"

namespace Views {

void CustomButtonElement::SetInteractable(bool state) {
    // With the flag at its default of true, SetInteractable(true) returns here and touches neither
    // list.
    if (state == interactable_) return;
    interactable_ = state;
    for (const auto& object : blackens_)
        if (object) object->SetActive(!state);
    for (const auto& object : lightens_)
        if (object) object->SetActive(state);
}

void CustomButtonElement::OnPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    if (interactable_) onClick_.Invoke();
}

void CustomButtonElement::Describe(engine::Describer& d) {
    d.Field("blackens", blackens_)
        .Field("lightens", lightens_)
        .Field("interactable", interactable_);
}

void OnOffIndicator::SetState(bool state) {
    state_ = state;
    // Runs even when the state is unchanged, so repeating SetState also shows a sprite replaced
    // since the last call.
    SetSpriteForState();
}

void OnOffIndicator::SetSpriteForState() {
    if (image_) image_->SetSprite(state_ ? passed_ : notPassed_);
}

void OnOffIndicator::Describe(engine::Describer& d) {
    d.Field("state", state_)
        .Field("image", image_)
        .Field("notPassed", notPassed_)
        .Field("passed", passed_);
}

void PageIndicatorElement::SetState(bool state) {
    if (indicator_) indicator_->SetActive(state);
}

}  // namespace Views
