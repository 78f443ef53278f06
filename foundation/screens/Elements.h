#pragma once
// Small widgets screens place in their views: a list element with a
// thumbnail, a button with its own enabled and disabled looks, a two-sprite
// state image and a page dot. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiEvent.h"

namespace Views {

/// The base of the shop's and offers' list elements.
class ItemElement : public engine::Component {
public:
    [[nodiscard]] const engine::Ref<engine::ui::Image>& thumbnail() const { return thumbnail_; }
    void SetThumbnail(engine::Ref<engine::ui::Image> image) { thumbnail_ = std::move(image); }

    void Describe(engine::Describer& d) override { d.Field("thumbnail", thumbnail_); }

private:
    engine::Ref<engine::ui::Image> thumbnail_;
};

/// Raises onClick on a click while interactable. The `blackens` objects show
/// only while not interactable and the `lightens` ones only while
/// interactable; the look is the editor's until the flag really changes.
class CustomButtonElement : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    [[nodiscard]] engine::ui::UiEvent<>& onClick() { return onClick_; }
    [[nodiscard]] bool interactable() const { return interactable_; }
    /// Nothing when `state` is the current flag; otherwise stores it and switches the looks.
    void SetInteractable(bool state);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // ---- editor data ----
    void SetBlackens(std::vector<engine::Ref<engine::GameObject>> objects) {
        blackens_ = std::move(objects);
    }
    void SetLightens(std::vector<engine::Ref<engine::GameObject>> objects) {
        lightens_ = std::move(objects);
    }
    void Describe(engine::Describer& d) override;

private:
    engine::ui::UiEvent<> onClick_;
    std::vector<engine::Ref<engine::GameObject>> blackens_;
    std::vector<engine::Ref<engine::GameObject>> lightens_;
    bool interactable_ = true;
};

/// Shows `passed` while the state is true and `notPassed` otherwise; the
/// sprite is set when the state is written and once on creation.
class OnOffIndicator : public engine::Component {
public:
    [[nodiscard]] bool State() const { return state_; }
    void SetState(bool state);
    /// Writing a sprite does not refresh the image.
    [[nodiscard]] const engine::Ref<engine::ui::Sprite>& Passed() const { return passed_; }
    void SetPassed(engine::Ref<engine::ui::Sprite> sprite) { passed_ = std::move(sprite); }
    [[nodiscard]] const engine::Ref<engine::ui::Sprite>& NotPassed() const { return notPassed_; }
    void SetNotPassed(engine::Ref<engine::ui::Sprite> sprite) { notPassed_ = std::move(sprite); }
    [[nodiscard]] const engine::Ref<engine::ui::Image>& image() const { return image_; }
    void SetImage(engine::Ref<engine::ui::Image> image) { image_ = std::move(image); }

    /// The image shows the sprite of the current state (nothing without an image).
    void SetSpriteForState();

    void Awake() override { SetSpriteForState(); }
    void Describe(engine::Describer& d) override;

private:
    bool state_ = false;
    engine::Ref<engine::ui::Image> image_;
    engine::Ref<engine::ui::Sprite> notPassed_;
    engine::Ref<engine::ui::Sprite> passed_;
};

/// A page dot whose highlight shows for the current page.
class PageIndicatorElement : public engine::Component {
public:
    void SetState(bool state);
    [[nodiscard]] const engine::Ref<engine::GameObject>& indicator() const { return indicator_; }
    void SetIndicator(engine::Ref<engine::GameObject> indicator) {
        indicator_ = std::move(indicator);
    }

    void Describe(engine::Describer& d) override { d.Field("indicator", indicator_); }

private:
    engine::Ref<engine::GameObject> indicator_;
};

}  // namespace Views
