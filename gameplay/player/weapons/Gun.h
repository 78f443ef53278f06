#pragma once
// The player's gun as the cover and camera Parts see it: the rounds left in
// the clip and the spare packs (the out-of-ammunition test), the projectile
// template, and the three shot points the aim IK points at. The static
// `gun()` is the gun created last. The firing cycle itself (clip, rate,
// bolt, projectile spawn) belongs to the gun's own Part. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Controller {

class Gun : public engine::Component {
public:
    /// The player's gun: the one created last.
    [[nodiscard]] static engine::Ref<Gun>& gun();

    void Awake() override;
    void Describe(engine::Describer& d) override;

    int Clip = 0;
    int AmmoPack = 0;
    /// Projectile template of the loadout.
    engine::Ref<engine::GameObject> Bullets;
    engine::Ref<engine::Transform> SnipershotPoint;
    engine::Ref<engine::Transform> PistolshotPoint;
    engine::Ref<engine::Transform> shotPoint;
};

/// The animated gun of the player's rig.
class AnimatorGun : public Gun {};

}  // namespace Controller
