/*
 * Tracks playback as numbers rather than sound. Play, PlayDelayed and PlayOneShot only set state
 * and, at each actual start, write a log entry; Advance then moves that state on once per frame.
 * The main clip has one position and one delay, while each one-shot carries its own position and
 * clip. A start frame stored with each of them keeps Advance from moving a sound in the frame it
 * began. Enabling registers the source with the audio phase, and disabling stops it and takes it
 * out again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times accumulate in doubles; a clip ending exactly on a frame ends in that frame.
constexpr double kEndEpsilon = 1e-6;

// Runs before the clamps below because std::clamp passes NaN through: each of its comparisons with
// NaN is false.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Playback state and registryIndex are left at their defaults. A copied index would make the new
// source claim a slot that belongs to the other one.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloffMode_(other.rolloffMode_),
      priority_(other.priority_),
      output_(other.output_),
      ignoreListenerPause_(other.ignoreListenerPause_),
      ignoreListenerVolume_(other.ignoreListenerVolume_) {}

AudioSource::~AudioSource() {
    // A source that was never registered still has index -1 and has nothing to remove.
    if (registryIndex >= 0) detail::UnregisterFromAudio(*this);
}

void AudioSource::Describe(Describer& d) {
    // Settings only: position, delay, pause and running one-shots are not described.
    d.Field("clip", clip_)
        .Field("volume", volume_)
        .Field("pitch", pitch_)
        .Field("loop", loop_)
        .Field("mute", mute_)
        .Field("playOnAwake", playOnAwake_)
        .Field("spatialBlend", spatialBlend_)
        .Field("minDistance", minDistance_)
        .Field("maxDistance", maxDistance_)
        .Field("rolloffMode", rolloffMode_)
        .Field("priority", priority_)
        .Field("outputAudioMixerGroup", output_)
        .Field("ignoreListenerPause", ignoreListenerPause_)
        .Field("ignoreListenerVolume", ignoreListenerVolume_);
}

// ---- settings -----------------------------------------------------------------------

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(Finite(volume, 0), 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(Finite(pitch, 1), -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(Finite(blend, 0), 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::max(0.0f, Finite(distance, 1));
    // Raising the minimum pushes the maximum up with it: with a maximum of 500, a minimum of 600
    // makes both 600. SetMaxDistance does not push back; it stops at the minimum.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::max(minDistance_, Finite(distance, 500));
}
void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}

// Data from scene files bypasses the setters; the same limits apply.
void AudioSource::Sanitize() {
    SetVolume(volume_);
    SetPitch(pitch_);
    SetSpatialBlend(spatialBlend_);
    // The minimum goes first, since the maximum is then limited against a minimum that is already
    // valid.
    SetMinDistance(minDistance_);
    SetMaxDistance(maxDistance_);
    SetPriority(priority_);
}

// ---- lifecycle ----------------------------------------------------------------------

void AudioSource::Awake() {
    Sanitize();
}

void AudioSource::OnEnable() {
    detail::RegisterForAudio(*this);
    // Play checks isActiveAndEnabled, so this relies on the component already counting as enabled
    // when OnEnable runs.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Stop also clears a pause and a pending delay, so enabling the source again never resumes the
    // old sound; it starts afresh or stays silent.
    Stop();
    detail::UnregisterFromAudio(*this);
}

void AudioSource::OnDestroy() {
    detail::UnregisterFromAudio(*this);
}

// ---- playback ------------------------------------------------------------------------

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log(LogType::Warning, "Can not play a disabled audio source", {}, weak_from_this().lock());
    return false;
}

// Takes a snapshot at the start: later changes to pitch or mute do not reach the entry. A muted
// start keeps its volume and is only flagged, and the listener's volume is not factored in.
void AudioSource::Record(const AudioClip& clip, float volume, bool oneShot) const {
    AudioLogEntry e;
    e.source = name();
    e.clip = clip.name();
    e.volume = volume;
    e.pitch = pitch_;
    e.oneShot = oneShot;
    e.muted = mute_;
    e.time = Time::timeAsDouble();
    e.frame = Time::frameCount();
    AudioLog::Add(std::move(e));
}

void AudioSource::Begin() {
    playing_ = true;
    delayed_ = false;
    delay_ = 0;
    position_ = 0;
    // Also reached from Advance when a delay runs out, so the clip then stays at 0 for the rest of
    // that frame.
    startFrame_ = Time::frameCount();
    Record(*clip_, volume_, false);
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    paused_ = false;
    Begin();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip_ || !CanPlay()) return;
    paused_ = false;
    // Cuts off the main clip at once, even though the new start is still to come; one-shots carry
    // on.
    playing_ = false;
    position_ = 0;
    // Negative, NaN and infinite delays all become 0, which starts the clip immediately.
    const double delay = std::max(0.0f, Finite(seconds, 0));
    if (delay <= 0) return Begin();
    delayed_ = true;
    delay_ = delay;
    startFrame_ = Time::frameCount();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log(LogType::Error, "PlayOneShot was called with a null AudioClip.", {},
            weak_from_this().lock());
        return;
    }
    if (!CanPlay()) return;
    // The entry shares ownership of the clip, so replacing the source's own clip does not affect
    // it. Unlike Play, this leaves paused_ alone: a one-shot added to a paused source waits at 0
    // until UnPause.
    oneShots_.push_back({clip, 0, Time::frameCount()});
    // The scale has no upper limit: volume 0.5 with scale 3 is logged as 1.5.
    Record(*clip, volume_ * std::max(0.0f, Finite(volumeScale, 0)), true);
}

void AudioSource::Stop() {
    playing_ = delayed_ = paused_ = false;
    position_ = delay_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    // A listener pause is not considered here, so a source held by it still reports that it is
    // playing.
    return !paused_ && (playing_ || delayed_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    // Without a clip the range is 0 to 0, so the position becomes 0.
    position_ = std::clamp(static_cast<double>(Finite(seconds, 0)), 0.0, length);
}

int AudioSource::timeSamples() const {
    if (!clip_) return 0;
    // Rounded: frame times summed in doubles land a hair either side of a sample.
    return static_cast<int>(std::lround(position_ * clip_->frequency()));
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip_) return;
    SetTime(static_cast<float>(static_cast<double>(samples) / clip_->frequency()));
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                  float volume) {
    if (!clip) {
        LogError("PlayClipAtPoint was called with a null AudioClip.");
        return;
    }
    auto go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    // playOnAwake is true by default, but the new source has no clip yet when it is enabled, so
    // only the Play below starts it and the log gets one entry.
    auto source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetSpatialBlend(1);
    source->SetVolume(volume);
    source->Play();
    // Destroy runs on scaled time while sound runs on real time: stretch the
    // delay so a slowed game does not cut the sound short.
    Destroy(go, clip->length() * std::max(0.01f, Time::timeScale()));
}

void AudioSource::Advance(double seconds) {
    if (paused_ || (AudioListener::pause() && !ignoreListenerPause_)) return;
    const int frame = Time::frameCount();
    // The sign of the pitch is dropped: -2 moves forward at double speed. One-shots share this
    // step, so a pitch change affects those already running.
    const double step = seconds * std::abs(static_cast<double>(pitch_));
    if (delayed_ && startFrame_ != frame) {
        // The delay counts plain seconds, not pitch-scaled ones. Any overshoot is dropped: a delay
        // of 0.05 at 0.02 per frame ends on the third step, and the clip starts at 0, not 0.01.
        delay_ -= seconds;
        if (delay_ <= kEndEpsilon) Begin();
    } else if (playing_ && startFrame_ != frame) {
        const double length = clip_ ? clip_->length() : 0.0;
        position_ += step;
        if (position_ >= length - kEndEpsilon) {
            // The length test keeps fmod from dividing by zero, so an empty looping clip simply
            // ends. Otherwise the overshoot carries over: 1.22 in a clip of 1.2 continues at 0.02.
            if (loop_ && length > 0) {
                position_ = std::fmod(position_, length);
            } else {
                playing_ = false;
                position_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_)
        if (shot.startFrame != frame) shot.position += step;
    // The frame test keeps a one-shot of length 0 alive through its starting frame, so isPlaying
    // reports it until the next advance.
    std::erase_if(oneShots_, [frame](const OneShot& s) {
        return s.startFrame != frame && s.position >= s.clip->length() - kEndEpsilon;
    });
}

}  // namespace engine
