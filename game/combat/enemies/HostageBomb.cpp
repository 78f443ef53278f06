/*
 * Runs a bomb's countdown, and starts an ally's animation and a scene's music. In BombCounter,
 * Start sets up the repeating call and each Counter step lowers the count, redraws the text and,
 * at the end, goes on to the blast and the check for a lost level. The other two components do
 * their work in Start.
 */
#include "game/combat/enemies/HostageBomb.h"

#include "engine/core/Log.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/combat/world/LevelRoot.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/player/AnimationController.h"

namespace Controller {

void BombCounter::Start() {
    ShowCount();
    // With a count of 3 the steps fall at 1.0, 2.2 and 3.4 s, and the third sets the bomb off.
    InvokeRepeating("Counter", kFirstStep, kStep);
}

void BombCounter::Counter() {
    // The repeating call is not cancelled after the blast; this flag turns later steps into
    // no-ops.
    if (exploded) return;
    --count;
    ShowCount();
    if (count > 0) return;
    if (hostageAnimator) hostageAnimator->SetEnabled(false);
    exploded = true;
    if (explosionObjects) explosionObjects->Explode({});
    FailIfHostageBound();
}

void BombCounter::FailIfHostageBound() {
    // The blast takes a hostage still tied with it: the level is lost, as when
    // the player shoots the hostage. A freed hostage has run clear.
    const auto level = world::CurrentLevel();
    if (!level || !level->SaveHostageLevel || level->hostageSaved) return;
    engine::LogInfo("Hostage bomb exploded: hostage died");
    level->LevelFail(kFailReason);
}

void BombCounter::ShowCount() {
    if (counter) counter->SetText(CountText(count));
}

void BombCounter::Describe(engine::Describer& d) {
    d.Field("counter", counter)
        .Field("count", count)
        .Field("explosionObjects", explosionObjects)
        .Field("hostageAnimator", hostageAnimator)
        .Field("exploded", exploded);
    d.Receiver("Counter", [this] { Counter(); });
}

void AllyAnimation::Start() {
    if (auto wrapper = GetComponent<AnimationController>())
        wrapper->ChangeAnimStateString(AnimName);
}

void MusicSettings::Start() {
    // Replaces whatever the field held; without an audio source on the object, playing and
    // stopping do nothing.
    audioData = GetComponent<engine::AudioSource>();
    if (audioData) audioData->Play();
}

void MusicSettings::PlayMusic() {
    if (audioData) audioData->Play();
}

void MusicSettings::StopMusic() {
    if (audioData) audioData->Stop();
}

void MusicSettings::Describe(engine::Describer& d) {
    d.Field("audioData", audioData);
    d.Receiver("PlayMusic", [this] { PlayMusic(); });
    d.Receiver("StopMusic", [this] { StopMusic(); });
}

}  // namespace Controller
