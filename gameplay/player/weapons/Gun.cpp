/*
 * Keeps a static reference to the gun that woke last and describes its scene fields. An
 * AnimatorGun takes part too, because it inherits Awake and writes the same reference.
 */
#include "gameplay/player/weapons/Gun.h"

#include "engine/core/StaticRegistry.h"

namespace Controller {

engine::Ref<Gun>& Gun::gun() {
    static engine::Ref<Gun> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

void Gun::Awake() {
    gun() = engine::RefTo(this);
}

void Gun::Describe(engine::Describer& d) {
    d.Field("Clip", Clip)
        .Field("AmmoPack", AmmoPack)
        .Field("Bullets", Bullets)
        .Field("SnipershotPoint", SnipershotPoint)
        .Field("PistolshotPoint", PistolshotPoint)
        .Field("shotPoint", shotPoint);
}

}  // namespace Controller
