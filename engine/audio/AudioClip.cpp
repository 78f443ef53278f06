/*
 * Holds a sound's length, rate and channel count, and passes values given in code or loaded from
 * data through the same repair, so that a source can divide by the rate.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : length_(length), frequency_(frequency), channels_(channels) {
    SetName(std::move(name));
    Sanitize();
}

int AudioClip::samples() const {
    // Rounding matters: 0.7f is slightly under 0.7, so 0.7 s at 44100 would truncate to 30869
    // instead of 30870.
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

void AudioClip::Describe(Describer& d) {
    d.Field("length", length_).Field("frequency", frequency_).Field("channels", channels_);
}

void AudioClip::OnLoaded() {
    Sanitize();
}

void AudioClip::Sanitize() {
    if (!(length_ >= 0) || !std::isfinite(length_)) {
        LogWarning("AudioClip '" + name() + "': length must be 0 or more seconds; using 0.");
        length_ = 0;
    }
    if (frequency_ <= 0) {
        LogWarning("AudioClip '" + name() + "': frequency must be positive; using 44100.");
        frequency_ = 44100;
    }
    if (channels_ <= 0) channels_ = 1;
}

}  // namespace engine
