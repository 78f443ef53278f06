#pragma once
// Stand-in of the engine vendor's online services: only their asynchronous
// start exists here. Like the real service it completes on a worker thread
// after a latency (see WorkerAnswers); awaiting the task resumes on the main
// thread. Behaviour comes from the device profile:
//   "sdk": {"onlineServices": {"initDelaySeconds": 0.2, "fails": false}}

#include "engine/core/Task.h"

namespace platform {

class OnlineServices {
public:
    struct Settings {
        double initDelaySeconds = 0.2;  // real seconds from the call to completion
        bool fails = false;             // complete with an exception instead
    };

    /// Main thread. Starts the services; the task completes once, as the profile says.
    [[nodiscard]] static engine::Task<> InitializeAsync();
    /// The profile's settings; a bad value logs a warning and keeps its default.
    [[nodiscard]] static Settings ReadSettings();
};

}  // namespace platform
