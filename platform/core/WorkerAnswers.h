#pragma once
// Answers of outside SDK stand-ins that arrive on a worker thread, as the real
// SDKs' answers do. Each answer is due at an engine real time (the request
// time plus the latency the device profile gives). Its worker waits for the
// engine clock to reach that time and then runs the answer on the worker.
// The first frame that reaches a due time holds at the start of its input
// phase until the answer has run (at most HoldLimitSeconds of real time), so
// whatever the answer hands to the main thread is handled at the same engine
// time in every run: work queued for the main-thread dispatcher runs in that
// very frame, work posted to the engine's post queue in the next one.

#include <cstddef>
#include <functional>

#include "platform/core/AnswerSettings.h"

namespace platform {

class WorkerAnswers {
public:
    /// Main thread, engine running. Runs `answer` once on a worker thread when
    /// engine real time reaches `dueRealtime`; never when the engine stops first.
    static void Schedule(double dueRealtime, std::function<void()> answer);
    /// As Schedule, due `after.delaySeconds` of engine real time from now;
    /// nothing is scheduled when `after.neverAnswers`.
    static void ScheduleAfter(const AnswerSettings& after, std::function<void()> answer);
    /// Answers scheduled and not yet given.
    [[nodiscard]] static std::size_t PendingCount();

    /// Longest real time a frame waits for one due answer before going on without it.
    static constexpr double HoldLimitSeconds = 5.0;
};

}  // namespace platform
