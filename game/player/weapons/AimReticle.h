#pragma once
// The crosshair: four corner images that close in on the aim point, and
// the colour of the kind of target under it. Each frame the corners sit at
// the screen centre plus and minus a radius that follows, with critically
// damped smoothing, 20 x the distance of the aim-point marker from the
// centre, never beyond `MaxRadius`. The camera director colours it each
// frame while the scope camera is live; `Gun::CrosshairTarget` sets the
// focus. `_AimReticle()` is the one created last. Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Controller {

class AimReticle : public engine::Component {
public:
    enum class CrossFocusState { Enemy = 0, Explosion = 1, Trap = 2, MoneyChest = 3, Ally = 4 };

    [[nodiscard]] static engine::Ref<AimReticle>& _AimReticle();
    /// The colour the reticle takes for a focus while active.
    [[nodiscard]] static engine::Color FocusColor(CrossFocusState focus);

    void Awake() override;
    void Update() override;
    /// One colour for the coloured corners and the aim point: white when not active.
    void CrossHairControl(bool active);

    void Describe(engine::Describer& d) override;

    CrossFocusState crossHairFocus = CrossFocusState::Enemy;
    float MaxRadius = 30.0f;
    float BlendTime = 0.5f;
    engine::Ref<engine::ui::Image> BottomLeft;
    engine::Ref<engine::ui::Image> BottomRight;
    engine::Ref<engine::ui::Image> TopLeft;
    engine::Ref<engine::ui::Image> TopRight;
    engine::Ref<engine::ui::Image> BLeft;
    engine::Ref<engine::ui::Image> BRight;
    engine::Ref<engine::ui::Image> TLeft;
    engine::Ref<engine::ui::Image> TRight;
    engine::Ref<engine::ui::RectTransform> AimTargetReticle;
    float m_BlendVelocity = 0.0f;
    float m_CurrentRadius = 0.0f;
};

constexpr auto EnumNames(AimReticle::CrossFocusState) {
    using F = AimReticle::CrossFocusState;
    using E = engine::EnumEntry<F>;
    return std::array{E{F::Enemy, "Enemy"}, E{F::Explosion, "Explosion"}, E{F::Trap, "Trap"},
                      E{F::MoneyChest, "MoneyChest"}, E{F::Ally, "Ally"}};
}

}  // namespace Controller
