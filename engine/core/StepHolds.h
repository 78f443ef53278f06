#pragma once
// Work on other threads whose answer the virtual clock waits for (web
// transfers, stand-ins answering on their own thread). Under the virtual clock
// a frame must not advance time while such work is outstanding, so time-outs
// counted in engine time stay repeatable: Engine::Step blocks, in real time,
// until every hold is released before it moves the clock. The wait is capped
// (10 s by default); a hold still outstanding then is logged as stalled and no
// longer holds. Everything here is thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class StepHolds {
public:
    /// Registers outstanding work; `what` names it in the stall log. Returns its id.
    [[nodiscard]] static std::uint64_t Add(std::string what);
    /// Ends a hold. Unknown and already released ids are ignored.
    static void Release(std::uint64_t id);

    [[nodiscard]] static std::size_t Outstanding();
    /// True while a step is blocked waiting for holds.
    [[nodiscard]] static bool StepWaiting();

    /// Real-time cap of one step's wait, in seconds (default 10).
    static void SetStallCap(double seconds);
    [[nodiscard]] static double StallCap();

    /// Engine::Step under the virtual clock, before the clock moves: blocks
    /// until no hold is outstanding or the cap has passed (main thread).
    static void WaitBeforeStep();
};

}  // namespace engine
