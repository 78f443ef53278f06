#pragma once
// What played, headless: one entry per start of a clip or one-shot, in order,
// for tests and the headless run to read. Per launch. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioLogEntry {
    std::string source;  // the source's game object name
    std::string clip;
    float volume = 1;  // source volume × one-shot scale
    float pitch = 1;
    bool oneShot = false;
    bool muted = false;
    double time = 0;  // engine (scaled) time of the start
    int frame = 0;
};

class AudioLog {
public:
    [[nodiscard]] static const std::vector<AudioLogEntry>& Entries();
    /// Starts of a clip by name.
    [[nodiscard]] static int Count(std::string_view clip);
    static void Clear();
    static void Add(AudioLogEntry entry);
};

}  // namespace engine
