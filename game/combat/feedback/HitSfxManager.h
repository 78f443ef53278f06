#pragma once
// Positional one-shot sounds of a fight. RequestSound picks a clip for the
// kind (the first configured row of that kind, a random clip of it; else the
// fallback clip) and, after the delay in game time, places a short-lived
// "HitSound" object with a fully 3D source at the point, destroyed when the
// clip ends. Nothing happens while hit sounds are muted (between levels, in
// the main menu) or sound is off. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/feedback/HitObjectType.h"

namespace Managers {

class HitSfxManager : public Utilities::SingletonBehaviour<HitSfxManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    /// `hitObject` is the object hit; the sound does not depend on it.
    void RequestSound(HitObjectType type, const engine::Transform* hitObject, engine::Vector3 point,
                      float volume, float delay);

    [[nodiscard]] const std::vector<SoundInfos>& Sounds() const { return sounds; }
    void SetSounds(std::vector<SoundInfos> rows) { sounds = std::move(rows); }
    [[nodiscard]] const Clip& DummyClip() const { return dummyClip; }
    void SetDummyClip(Clip clip) { dummyClip = std::move(clip); }

    void Describe(engine::Describer& d) override;

    /// Hit sounds off: set when a level is disposed and when the main menu opens,
    /// cleared when a level has loaded.
    bool muted = false;

private:
    [[nodiscard]] Clip PickClip(HitObjectType type) const;
    engine::Routine PlayAt(Clip clip, engine::Vector3 point, float volume, float delay);

    std::vector<SoundInfos> sounds;
    Clip dummyClip;
};

}  // namespace Managers
