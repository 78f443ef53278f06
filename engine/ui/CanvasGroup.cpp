/*
 * Combines the groups on an object and its ancestors into one answer through a shared upward walk.
 * Nothing is cached, so a changed group counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

void CanvasGroup::Describe(Describer& d) {
    d.Field("alpha", alpha_)
        .Field("interactable", interactable_)
        .Field("blocksRaycasts", blocksRaycasts_)
        .Field("ignoreParentGroups", ignoreParentGroups_);
}

namespace {
// Visits the enabled groups from `object` upwards until one ignores its
// parents; `visit` returns false to stop.
template <class F>
void ForGroupsUp(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& group : t->gameObject()->GetComponents<CanvasGroup>()) {
            // A disabled group neither contributes nor cuts off the parents above it.
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so that the other groups on the same object are still visited
            // before the walk ends.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    // The assignment is intended: its value is also the visitor's result, so the first refusing
    // group ends the walk.
    ForGroupsUp(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForGroupsUp(object, [&](const CanvasGroup& g) {
        // Goes on even at zero; two nested groups at 0.5 give 0.25.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine::ui
