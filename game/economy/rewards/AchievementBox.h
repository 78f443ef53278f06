#pragma once
// One achievement's box on the achievements screen: its title (the target in
// place of "*"), a slider and "count/target", one icon and number per award
// resource, and a collect button with a notification icon while the record
// is ready. The box fills itself on its first frame from the copy of the
// record it was given. Collecting flies a copy of each award icon to where
// that resource is counted (top bar or bottom menu) and, animStepTime of
// real time later, runs the record's collection, which rebuilds every box
// (so the delay is hosted on the achievement manager, not on this box).
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/economy/rewards/AchievementManager.h"

class AchievementBox : public engine::Component {
public:
    /// Fills the widgets from `achievement`; wires collection when it is ready.
    void Initialize();
    /// The collect animation, then the collection.
    void CollectProcess();
    /// Where a collected award of `resource` flies to; none without a target.
    [[nodiscard]] static engine::Transform* FlyTarget(Managers::Resources_Enum resource);

    void Start() override { Initialize(); }
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::GameObject> notificationIcon;
    engine::Ref<engine::ui::Text> Header;
    /// One icon and one number per award resource, in the award's order.
    std::vector<engine::Ref<engine::ui::Image>> AchievementIcons;
    std::vector<engine::Ref<engine::ui::Text>> AchievementNumbers;
    engine::Ref<engine::ui::Text> Remaining;
    /// The record this box shows (a copy taken when the box was built).
    Achievement achievement;
    float animStepTime = 0.5f;

private:
    void FlyIcon(const engine::Ref<engine::ui::Image>& icon, Managers::Resources_Enum resource);
};
