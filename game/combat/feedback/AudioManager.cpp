/*
 * Routes sounds through a list of audio sources and keeps their mute flags and volumes in line
 * with the settings stored in PlayerData. A setting change is saved first and applied second,
 * because SetMuteStatus and the music fade read the saved values back. The fixed sounds choose a
 * clip, set it on one of three shared sources and go through Play, which registers the source
 * before starting it. With sound and music both on, muting or unmuting the music source is left to
 * a routine that watches for open popups to decide where the volume ends.
 */
#include "game/combat/feedback/AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "foundation/utilities/RandomIndex.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/UIManager.h"

namespace Managers {

namespace {

constexpr int kRandomButtonIndex = 100;
constexpr float kMusicVolume = 0.4f;
constexpr float kFadeRestVolume = 0.3f;
constexpr float kFadeDownStep = 0.02f;
constexpr float kFadeUpStep = 0.018f;
constexpr float kFadeSilent = 0.01f;
// The rise jumps to its end above this level: 13 steps of 0.018 give 0.234, and the next pass sets
// 0.3.
constexpr float kFadeUpNearlyDone = 0.23f;
constexpr double kFadeStepSeconds = 0.001;  // real time: about one step a frame

// Without a UI manager this counts as no popup, which sends a fade to its rest volume.
bool AnyPopupActive() {
    const auto& ui = UIManager::Instance();
    return ui && ui->AnyPopupActive();
}

// Volume and flag change together where a fade ends, so a mute takes hold after the fade down and
// does not cut it short.
void Finish(engine::AudioSource& source, float volume, bool mute) {
    source.SetVolume(volume);
    source.SetMute(mute);
}

}  // namespace

// ---- settings ----

bool AudioManager::Muted() const {
    return !PlayerData::SoundEnabled();
}

void AudioManager::SetMuted(bool value) {
    // Saved before applying: SetMuteStatus asks PlayerData whether sound is on and would otherwise
    // act on the old setting.
    PlayerData::SetSoundEnabled(!value);
    SetMuteStatus(value);
}

void AudioManager::SetMuteStatus(bool value) {
    // Dropping handles of destroyed sources first lets the loop below use every entry without a
    // null check.
    std::erase_if(_audioSources, [](const Source& s) { return !s; });
    const bool soundOn = PlayerData::SoundEnabled();
    for (const auto& source : _audioSources) {
        if (source == _gameSoundAudioSource) {
            if (soundOn && PlayerData::MusicEnabled()) {
                // Two fades would fight over the volume: the newest one wins.
                if (fade_) StopRoutine(fade_);
                fade_ = StartRoutine(FadeMusic(source, value));
            } else {
                source->SetMute(value);
            }
        } else if (source == _uiAudioSource) {
            // Ignores `value`: a mute requested while the sound setting is on leaves interface
            // clicks audible.
            source->SetMute(!soundOn);
        } else {
            source->SetMute(value);
        }
    }
}

bool AudioManager::MusicMuted() const {
    return !PlayerData::MusicEnabled();
}

void AudioManager::SetMusicMuted(bool value) {
    PlayerData::SetMusicEnabled(!value);
    SetMusicMuteStatus(value);
}

void AudioManager::SetMusicMuteStatus(bool value) {
    if (_gameSoundAudioSource) _gameSoundAudioSource->SetVolume(value ? 0.0f : kMusicVolume);
    // The shop screen's music (0 or 0.35) joins here once the shop screen exists.
}

// The handle is taken by value so that it lives in the routine across waits. The source itself may
// be destroyed during a wait, hence the test after each one.
engine::Routine AudioManager::FadeMusic(Source source, bool value) {
    while (source && source->volume() > 0) {
        co_await engine::WaitRealtime(kFadeStepSeconds);
        if (!source) co_return;
        if (!PlayerData::MusicEnabled() || source->volume() < kFadeSilent) {
            Finish(*source, 0, value);
            co_return;
        }
        source->SetVolume(source->volume() - kFadeDownStep);
        // With no popup open the fade down ends after one step: 0.4 drops to 0.38, then goes
        // straight to 0.3. An open popup lets it continue toward silence.
        if (!AnyPopupActive()) {
            Finish(*source, kFadeRestVolume, value);
            co_return;
        }
    }
    // A source that starts at volume 0 skips the loop above and comes here directly. The rise
    // needs sound and music on and no popup open.
    if (!source || source->volume() != 0 || !PlayerData::MusicEnabled() ||
        !PlayerData::SoundEnabled() || AnyPopupActive())
        co_return;
    // The flag is set before the rise, so with `value` false the rising steps can be heard.
    source->SetMute(value);
    while (source->volume() < kFadeRestVolume) {
        co_await engine::WaitRealtime(kFadeStepSeconds);
        if (!source) co_return;
        if (AnyPopupActive()) {
            Finish(*source, 0, value);
            co_return;
        }
        if (source->volume() > kFadeUpNearlyDone) {
            Finish(*source, kFadeRestVolume, value);
            co_return;
        }
        source->SetVolume(source->volume() + kFadeUpStep);
    }
}

// ---- registry ----

void AudioManager::Register(const Source& source) {
    if (!source) return;
    if (std::find(_audioSources.begin(), _audioSources.end(), source) != _audioSources.end())
        return;
    _audioSources.push_back(source);
    // Reached for new sources only; one already in the list keeps the flag it has when it is
    // played again.
    source->SetMute(Muted());
}

void AudioManager::Unregister(const Source& source) {
    auto found = std::find(_audioSources.begin(), _audioSources.end(), source);
    if (found != _audioSources.end()) _audioSources.erase(found);
}

void AudioManager::Play(const Source& source) {
    if (!source) {
        engine::Log(engine::LogType::Warning, "No audio source to play", "AudioManager");
        return;
    }
    Register(source);
    source->Play();
}

// An empty handle is ignored silently here, while Play logs a warning for it.
void AudioManager::Stop(const Source& source) {
    if (!source) return;
    Register(source);
    source->Stop();
}

// ---- fixed sounds ----

void AudioManager::ButtonClick(int index) {
    if (index == kRandomButtonIndex) {
        const int count = static_cast<int>(_buttonAudios.size());
        // The two lists are separate: 100 draws from _buttonAudios, so a clip at position 100 of
        // _clickAudios cannot be reached through this call.
        if (Clip clip = ClipAt(_buttonAudios, Utilities::RandomIndex(count), "_buttonAudios"))
            PlayClip(_uiAudioSource, clip);
        return;
    }
    if (Clip clip = ClipAt(_clickAudios, index, "_clickAudios")) PlayClip(_uiAudioSource, clip);
}

void AudioManager::ButtonClick(const Clip& clip) {
    if (!_uiAudioSource) {
        engine::Log(engine::LogType::Warning, "No audio source to play", "AudioManager");
        return;
    }
    _uiAudioSource->SetClip(clip);
    // Register leaves the flag of a known source alone, so it is refreshed from the saved setting
    // on every click.
    _uiAudioSource->SetMute(Muted());
    Play(_uiAudioSource);
}

const std::vector<AudioManager::Clip>& AudioManager::ObjectTypeSoundSelect(ButtonType type) {
    dummyClipList.clear();
    for (const auto& table : buttonSounds) {
        // Each table adds at most one clip: with three tables of which two know `type`, the result
        // has two entries. An entry whose clip is null still counts and keeps the fallback away.
        if (const Clip* clip = table.Find(type)) dummyClipList.push_back(*clip);
    }
    return dummyClipList.empty() ? dummyClip : dummyClipList;
}

void AudioManager::ExplosionSound(int index) {
    if (Clip clip = ClipAt(_explosionAudios, index, "_explosionAudios"))
        PlayClip(_uiAudioSource, clip);
}

void AudioManager::ImpactShotSound(const Clip& clip) {
    PlayClip(_uiAudioSource, clip);
}

void AudioManager::VisionSound() {
    // PlayClip does not touch the volume, so it is set here, and later sounds on this shared
    // source start from it.
    if (_uiAudioSource) _uiAudioSource->SetVolume(1.0f);
    PlayClip(_uiAudioSource, _visionSFX);
}

void AudioManager::BulletFlySound() {
    PlayClip(_uiAudioSource, _bulletFlySFX);
}

void AudioManager::AlertSound() {
    PlayClip(_alertAuidoSource, alertSound);
}

void AudioManager::GameSounds(int index) {
    // Stored before ClipAt checks it, so after an index outside the list the call without
    // arguments logs the same warning again.
    sound = index;
    GameSounds();
}

void AudioManager::GameSounds() {
    if (Clip clip = ClipAt(_gameLevelSounds, sound, "_gameLevelSounds"))
        PlayClip(_gameSoundAudioSource, clip);
}

void AudioManager::PlayClip(const Source& source, const Clip& clip) {
    // An empty source still goes on to Play, which logs the warning.
    if (source) source->SetClip(clip);
    Play(source);
}

AudioManager::Clip AudioManager::ClipAt(const std::vector<Clip>& clips, int index,
                                        const char* array) const {
    // With 3 clips, 0 to 2 are valid, and 3 or -1 logs and returns null. An empty slot inside the
    // range also returns null but without a warning; callers test the result and skip both.
    if (index >= 0 && index < static_cast<int>(clips.size())) return clips[index];
    engine::Log(engine::LogType::Warning,
                "Clip index " + std::to_string(index) + " is outside " + array + " (" +
                    std::to_string(clips.size()) + " clips); nothing plays",
                "AudioManager");
    return nullptr;
}

// The registry, the lookup buffer, the current level index and the fade handle are left out, being
// state built up while running.
void AudioManager::Describe(engine::Describer& d) {
    d.Field("_gameLevelSounds", _gameLevelSounds)
        .Field("_buttonAudios", _buttonAudios)
        .Field("_clickAudios", _clickAudios)
        .Field("_explosionAudios", _explosionAudios)
        .Field("_ImpactShotAudios", _ImpactShotAudios)
        .Field("_visionSFX", _visionSFX)
        .Field("_bulletFlySFX", _bulletFlySFX)
        .Field("_uiAudioSource", _uiAudioSource)
        .Field("_gameSoundAudioSource", _gameSoundAudioSource)
        .Field("_alertAuidoSource", _alertAuidoSource)
        .Field("shotSounds", shotSounds)
        .Field("inComingSound", inComingSound)
        .Field("alertSound", alertSound)
        .Field("buttonSounds", buttonSounds)
        .Field("dummyClip", dummyClip);
}

}  // namespace Managers
