#pragma once
// Audio, headless. An AudioSource plays its clip (Play, PlayDelayed) and any
// number of overlapping one-shots (PlayOneShot). Nothing is heard: each start
// is written to the AudioLog, and playback is tracked in time so isPlaying
// and time() behave as on a device. Model:
// - Playback advances once per frame in the render phase (after every script,
//   animation event and the camera rig), on unscaled time: a time scale of 0
//   does not stop sound. A listener pause (AudioListener::SetPause) holds every
//   source that does not ignore it; Pause() holds one source.
// - Audio started during a frame starts at 0 and advances from the next
//   frame, so a clip of length L at pitch p plays for L / |p| seconds of
//   frames (pitch 0 never ends). Looping repeats the main clip; one-shots
//   never loop.
// - isPlaying is true while the main clip, a delayed start or a one-shot is
//   under way and the source is not paused. Mute silences without stopping.
// - Disabling the source stops it; enabling it plays the clip when
//   playOnAwake is set. Starting a disabled source logs a warning and does
//   nothing.
// Volume is clamped to 0..1 and pitch to -3..3 on set. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
constexpr auto EnumNames(AudioRolloffMode) {
    using E = EnumEntry<AudioRolloffMode>;
    return std::array{E{AudioRolloffMode::Logarithmic, "Logarithmic"},
                      E{AudioRolloffMode::Linear, "Linear"}, E{AudioRolloffMode::Custom, "Custom"}};
}

class AudioSource final : public Component {
public:
    AudioSource() = default;
    /// Copies the settings (Instantiate); the copy is silent until played.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // ---- playback ----
    /// Starts the clip from its beginning (restarting it if playing); no clip: nothing.
    void Play();
    /// Starts the clip after `seconds` of audio time.
    void PlayDelayed(float seconds);
    /// Plays `clip` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot, and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    [[nodiscard]] bool isPlaying() const;
    /// Seconds into the main clip.
    [[nodiscard]] float time() const { return static_cast<float>(position_); }
    void SetTime(float seconds);
    [[nodiscard]] int timeSamples() const;
    void SetTimeSamples(int samples);
    /// A temporary object "One shot audio" at `position` playing `clip` in 3D, destroyed after it.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                float volume = 1.0f);

    // ---- settings ----
    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    [[nodiscard]] float volume() const { return volume_; }
    void SetVolume(float volume);
    [[nodiscard]] float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    [[nodiscard]] bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    [[nodiscard]] float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    [[nodiscard]] float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    [[nodiscard]] float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    [[nodiscard]] AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    /// 0 (most important) to 256.
    [[nodiscard]] int priority() const { return priority_; }
    void SetPriority(int priority);
    /// The mixer group the source feeds, by name; empty for the master output.
    [[nodiscard]] const std::string& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::string group) { output_ = std::move(group); }
    [[nodiscard]] bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    [[nodiscard]] bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

    // ---- engine use ----
    /// Advances playback by `seconds` of audio time.
    void Advance(double seconds);
    int registryIndex = -1;  // slot in the audio system's list

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        int startFrame = 0;
    };
    [[nodiscard]] bool CanPlay() const;
    void Record(const AudioClip& clip, float volume, bool oneShot) const;
    void Begin();
    void Sanitize();

    // settings (described)
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    int priority_ = 128;
    std::string output_;
    bool ignoreListenerPause_ = false;
    bool ignoreListenerVolume_ = false;

    // playback
    std::vector<OneShot> oneShots_;
    double position_ = 0;
    double delay_ = 0;
    bool playing_ = false;  // the main clip sounds
    bool delayed_ = false;  // the main clip waits for delay_
    int startFrame_ = -1;   // the frame of the last start: no advance in it
    bool paused_ = false;
};

}  // namespace engine
