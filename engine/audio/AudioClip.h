#pragma once
// Audio clips: a named length of sound. Headless there are no samples; a clip
// is its descriptor ({"$type": "AudioClip", "length": 1.2} under
// assets/Resources/), or one made in code.

#include <string>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length, int frequency = 44100, int channels = 1);

    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] int frequency() const { return frequency_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int samples() const;

    void Describe(Describer& d) override;
    void OnLoaded() override;

private:
    void Sanitize();

    float length_ = 0;  // seconds
    int frequency_ = 44100;
    int channels_ = 1;
};

}  // namespace engine
