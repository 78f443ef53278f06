/*
 * Holds the audio state shared by the whole program: the list of sources, the log, and the
 * listener's volume and pause flag. InstallAudio() clears it and hooks a render-phase step that
 * advances each listed source. The list holds raw pointers it does not own, so a source must leave
 * it before being destroyed. Volume and pause are only stored and handed back here.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

struct AudioWorld {
    std::vector<AudioSource*> sources;  // enabled sources; advancing runs no game code
    std::vector<AudioLogEntry> log;
    float listenerVolume = 1;
    bool listenerPaused = false;

    void Reset() {
        // Clears the indices while the pointers are still listed; a source left with an old index
        // would be refused by RegisterForAudio().
        for (AudioSource* s : sources) s->registryIndex = -1;
        sources.clear();
        log.clear();
        listenerVolume = 1;
        listenerPaused = false;
    }
};

AudioWorld& World() {
    static AudioWorld world;
    // The callback enters World() again, so it may run only after this static has finished
    // initialising.
    static ResetOnce reset([] { World().Reset(); });
    return world;
}

void RunAudioPhase() {
    const double dt = Clock().unscaledDeltaTime;
    // Advance() must not register or unregister sources, as changing the vector would invalidate
    // this loop's iterators.
    for (AudioSource* s : World().sources) s->Advance(dt);
}

}  // namespace

void InstallAudio(Engine& engine) {
    World().Reset();
    auto& types = engine.Types();
    types.Register<AudioClip>();
    types.Register<AudioSource>();
    types.Register<AudioListener>();
    engine.AddSystem(SystemPhase::Render, [] { RunAudioPhase(); });
}

namespace detail {

void RegisterForAudio(AudioSource& source) {
    // A second entry would make the source advance twice per step.
    if (source.registryIndex >= 0) return;
    auto& list = World().sources;
    source.registryIndex = static_cast<int>(list.size());
    list.push_back(&source);
}

void UnregisterFromAudio(AudioSource& source) {
    if (source.registryIndex < 0) return;
    auto& list = World().sources;
    const auto slot = static_cast<std::size_t>(source.registryIndex);
    source.registryIndex = -1;
    // Leaves the list alone when the stored slot is out of range or holds another source.
    if (slot >= list.size() || list[slot] != &source) return;
    list[slot] = list.back();
    list[slot]->registryIndex = static_cast<int>(slot);
    list.pop_back();
}

}  // namespace detail

// ---- listener and log -----------------------------------------------------------------

float AudioListener::volume() {
    return World().listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    // The finite check comes first because clamp passes NaN through. So 1.5 becomes 1, while NaN
    // and infinity both become 0.
    World().listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

bool AudioListener::pause() {
    return World().listenerPaused;
}

void AudioListener::SetPause(bool paused) {
    World().listenerPaused = paused;
}

const std::vector<AudioLogEntry>& AudioLog::Entries() {
    // This is the live vector: a later Add() may reallocate it, so iterators should not be kept.
    return World().log;
}

int AudioLog::Count(std::string_view clip) {
    const auto& log = World().log;
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const AudioLogEntry& e) { return e.clip == clip; }));
}

void AudioLog::Clear() {
    World().log.clear();
}

void AudioLog::Add(AudioLogEntry entry) {
    World().log.push_back(std::move(entry));
}

}  // namespace engine
