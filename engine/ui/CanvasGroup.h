#pragma once
// CanvasGroup: alpha, interactable and raycast blocking for a whole subtree.
// blocksRaycasts false lets raycasts pass through every graphic below it;
// interactable false turns every selectable below it (buttons, toggles,
// sliders) non-interactable. Nested groups combine unless a group ignores its
// parents. Alpha is clamped to 0..1.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    [[nodiscard]] float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    void Describe(Describer& d) override;

    /// Walks the enabled groups from `object` up: whether raycasts reach it
    /// and whether selectables there may be used.
    [[nodiscard]] static bool AllowsRaycasts(const GameObject& object);
    [[nodiscard]] static bool AllowsInteraction(const GameObject& object);
    /// Product of the group alphas from `object` up.
    [[nodiscard]] static float EffectiveAlpha(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
