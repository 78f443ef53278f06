/*
 * Keeps a recoil offset that shots push away and physics steps draw back to rest, and moves a gun
 * part by it. Fire only changes CurrentRecoil; the part itself moves in FixedUpdate.
 */
#include "game/combat/camera/GunRecoil.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace Miscellaneous::Gun {
namespace {
struct LastRecoil {
    engine::Ref<GunRecoil> instance;
};
}  // namespace

engine::Ref<GunRecoil>& GunRecoil::recoil() {
    return engine::ResetOnce::Static<LastRecoil>().instance;
}

void GunRecoil::Awake() {
    recoil() = engine::RefTo(this);
}

void GunRecoil::Fire() {
    // Kicks add to whatever offset is left, so quick shots build up in z, while x and y may partly
    // cancel.
    CurrentRecoil += engine::Vector3{engine::Random::Range(-RecoilKickBack.x, RecoilKickBack.x),
                                     engine::Random::Range(-RecoilKickBack.y, RecoilKickBack.y),
                                     RecoilKickBack.z};
}

void GunRecoil::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    // The share of the remaining distance covered per step: Recoil 10 at a 0.02 step gives 0.2, so
    // an offset of 1 above rest falls to 0.8, then 0.64.
    const float t = std::clamp(Recoil * step, 0.0f, 1.0f);
    CurrentRecoil = engine::Vector3::Lerp(CurrentRecoil, CurrentRecoil1, t);
    if (!RecoilPositionTranform) return;
    RecoilPositionTranform->SetLocalPosition(engine::Vector3::Slerp(
        transform().localPosition(), CurrentRecoil, PositionDampTime * step));
}

void GunRecoil::Describe(engine::Describer& d) {
    d.Field("RecoilPositionTranform", RecoilPositionTranform)
        .Field("PositionDampTime", PositionDampTime)
        .Field("Recoil", Recoil)
        .Field("RecoilKickBack", RecoilKickBack)
        .Field("CurrentRecoil1", CurrentRecoil1)
        .Field("CurrentRecoil", CurrentRecoil);
    d.Receiver("Fire", [this] { Fire(); });
}

}  // namespace Miscellaneous::Gun
