#pragma once
// The audio phase: every enabled AudioSource advances once per frame in
// SystemPhase::Render, after all scripts, animation events and the camera
// rig, on unscaled time. See AudioSource.h for the playback model.

namespace engine {

class Engine;
class AudioSource;

/// Registers the audio component and asset types and the audio phase, and
/// resets the log and the listener statics for the launch.
void InstallAudio(Engine& engine);

namespace detail {
void RegisterForAudio(AudioSource& source);
void UnregisterFromAudio(AudioSource& source);
}  // namespace detail

}  // namespace engine
