#pragma once
// Recoil of a gun model kept from the earlier camera controller: Fire kicks
// the current offset by a random amount within RecoilKickBack (x and y either
// way, z added); each physics step the offset returns toward its rest value
// and the moved gun part eases toward it. The last one created is recoil().
// Nothing in the game fires it; a scene that carries one gets this. Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Miscellaneous::Gun {

class GunRecoil : public engine::Component {
public:
    [[nodiscard]] static engine::Ref<GunRecoil>& recoil();

    void Fire();

    void Awake() override;
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Transform> RecoilPositionTranform;
    float PositionDampTime = 0.0f;
    float Recoil = 0.0f;
    engine::Vector3 RecoilKickBack{};
    /// The rest offset.
    engine::Vector3 CurrentRecoil1{};
    engine::Vector3 CurrentRecoil{};
};

}  // namespace Miscellaneous::Gun
