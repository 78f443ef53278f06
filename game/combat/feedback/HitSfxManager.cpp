/*
 * Plays one positioned sound per request in two stages: the clip is chosen at once, then a routine
 * waits and builds a temporary object to play it.
 */
#include "game/combat/feedback/HitSfxManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/utilities/RandomIndex.h"
#include "game/flow/level/PlayerData.h"

namespace Managers {

void HitSfxManager::RequestSound(HitObjectType type, const engine::Transform* /*hitObject*/,
                                 engine::Vector3 point, float volume, float delay) {
    // Checked at request time only; a sound already waiting out its delay still plays if muting
    // starts meanwhile.
    if (muted || !PlayerData::SoundEnabled()) return;
    const Clip clip = PickClip(type);
    if (!clip) return;  // nothing to play: no routine for this hit
    StartRoutine(PlayAt(clip, point, volume, delay));
}

HitSfxManager::Clip HitSfxManager::PickClip(HitObjectType type) const {
    for (const auto& row : sounds) {
        if (row.ObjectType() != type) continue;
        const auto& clips = row.Clip();
        // The first row of the kind decides: if it is empty the search stops and the fallback is
        // used, even when a later row of that kind has clips.
        if (clips.empty()) break;
        return clips[Utilities::RandomIndex(static_cast<int>(clips.size()))];
    }
    return dummyClip;
}

// The clip is passed by value so the routine holds its own share of it through the wait.
engine::Routine HitSfxManager::PlayAt(Clip clip, engine::Vector3 point, float volume, float delay) {
    co_await engine::WaitSeconds(delay);
    auto go = engine::GameObject::Create("HitSound");
    go->transform().SetPosition(point);
    auto source = go->AddComponent<engine::AudioSource>();
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMaxDistance(80);
    source->SetMinDistance(0);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    engine::Destroy(go, clip->length());
}

void HitSfxManager::Describe(engine::Describer& d) {
    d.Field("sounds", sounds).Field("dummyClip", dummyClip);
}

}  // namespace Managers
