#pragma once
// The impact effect of a surface kind at a hit. A table lists, per hit kind,
// the effect templates that may play; a kind without a playable row falls
// back to the `Ground` row. Each request makes a new, unparented copy facing
// the hit normal that destroys itself after 5 s; a copy with no particle
// system on its root or its direct children is destroyed at once. Rows are
// looked up by kind, first match in list order. Main thread only.

#include <vector>

#include "engine/physics/Physics.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/combat/feedback/HitObjectType.h"

namespace Managers {

class HitVfxManager : public QuorvaleGames::Rigwright::SingletonBehaviour<HitVfxManager> {
public:
    static constexpr float kEffectLifetime = 5.0f;

    /// Plays one effect of `type` at the hit, or of `Ground` when `type` has none.
    void RequestVFX(HitObjectType type, const engine::RaycastHit& hit);
    /// Plays one effect of a row; false when nothing could play.
    bool CheckAndPlay(const VFXInfos* info, const engine::RaycastHit& hit);

    void Describe(engine::Describer& d) override;

    std::vector<VFXInfos> ParticleEffects;

private:
    [[nodiscard]] const VFXInfos* Row(HitObjectType type) const;
};

}  // namespace Managers
