#pragma once
// The listener: the ears of the scene, plus the global volume and pause that
// act on every source. The statics reset with every launch. Main thread only.

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
public:
    /// Global volume, 0..1 (clamped on set).
    [[nodiscard]] static float volume();
    static void SetVolume(float volume);
    /// Holds every source that does not ignore the listener pause.
    [[nodiscard]] static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
