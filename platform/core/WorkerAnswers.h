#pragma once
// Answers of outside SDK stand-ins that arrive on a worker thread, as the real
// SDKs' answers do. Each answer is due at an engine real time (the request
// time plus the latency the device profile gives). One worker thread gives
// them all, one at a time, in the order they fall due (answers due at the
// same time in the order scheduled); it waits on the engine clock, not on the
// system clock: at the start of its input phase each frame releases the
// answers due by its time that were scheduled before, and holds there until
// they have run (at most HoldLimitSeconds of real time). An answer scheduled
// after that point, by the rest of the frame or by an answer, waits for the
// next frame. So whatever an answer hands to the main thread is handled at
// the same engine time and in the same order in every run: work queued for
// the main-thread dispatcher runs in that very frame, work posted to the
// engine's post queue in the next one.

#include <cstddef>
#include <functional>

#include "platform/core/AnswerSettings.h"

namespace platform {

class WorkerAnswers {
public:
    /// Main thread (or an answer on the worker), engine running. Runs `answer`
    /// once on the worker thread in the first later frame whose engine real
    /// time reaches `dueRealtime`; never when the engine stops first.
    static void Schedule(double dueRealtime, std::function<void()> answer);
    /// As Schedule, due `after.delaySeconds` of engine real time from now;
    /// nothing is scheduled when `after.neverAnswers`.
    static void ScheduleAfter(const AnswerSettings& after, std::function<void()> answer);
    /// Answers scheduled and not yet given.
    [[nodiscard]] static std::size_t PendingCount();

    /// Longest real time a frame waits for its due answers before going on
    /// without them; the frames then hold for no answer until the late one is given.
    static constexpr double HoldLimitSeconds = 5.0;
};

}  // namespace platform
