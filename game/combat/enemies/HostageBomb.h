#pragma once
// Three small scene components of hostage and ally scenes. BombCounter is the
// countdown on a bomb near a hostage: its 3D text shows "00" followed by the
// count (so 5 reads "005" and 12 reads "0012"), steps 1 s after start and then
// every 1.2 s of game time, and on the step that reaches 0 or less freezes the
// hostage and sets the bomb off with an empty hit record, once; a hostage level
// whose hostage is still tied then fails with kFailReason. AllyAnimation
// holds a friendly character in one animator state. MusicSettings plays a
// scene's own music and lets scene events start and stop it. Main thread only.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Effects.h"

namespace Miscellaneous {
class ExplosionObjects;
}

namespace Controller {

class BombCounter : public engine::Component {
public:
    static constexpr float kFirstStep = 1.0f;
    static constexpr float kStep = 1.2f;
    /// The fail reason of a level whose tied hostage the bomb takes (the
    /// defeat screen reads "Hostage Died").
    static constexpr const char* kFailReason = "Hostage_Kill";

    void Start() override;
    /// One countdown step (a repeating delayed call).
    void Counter();
    void Describe(engine::Describer& d) override;

    /// "00" followed by the count in decimal.
    [[nodiscard]] static std::string CountText(int count) { return "00" + std::to_string(count); }

    engine::Ref<engine::TextMesh> counter;
    int count = 0;
    engine::Ref<Miscellaneous::ExplosionObjects> explosionObjects;
    engine::Ref<engine::Animator> hostageAnimator;
    bool exploded = false;

private:
    void ShowCount();
    void FailIfHostageBound();
};

class AllyAnimation : public engine::Component {
public:
    void Start() override;
    void Describe(engine::Describer& d) override { d.Field("AnimName", AnimName); }

    std::string AnimName;
};

class MusicSettings : public engine::Component {
public:
    void Start() override;
    /// Plays the music again from the start.
    void PlayMusic();
    void StopMusic();
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::AudioSource> audioData;
};

}  // namespace Controller
