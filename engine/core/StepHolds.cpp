/*
 * Keeps one mutex-guarded table of outstanding work. Other threads add and erase entries by id,
 * while the stepping thread sleeps on a condition variable until the table is empty or the cap
 * runs out. Entries left at the cap are taken out under the lock and logged after it is released.
 */
#include "engine/core/StepHolds.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace engine {
namespace {

constexpr double kDefaultStallCap = 10.0;

struct Holds {
    std::mutex mutex;
    std::condition_variable released;
    std::map<std::uint64_t, std::string> outstanding;
    std::uint64_t nextId = 1;
    double stallCap = kDefaultStallCap;
    bool stepWaiting = false;
};

// The reset leaves nextId running, so an id handed out before it cannot match a hold added
// afterwards.
Holds& TheHolds() {
    static Holds holds;
    static ResetOnce reset([] {
        std::lock_guard lock(holds.mutex);
        holds.outstanding.clear();
        holds.stallCap = kDefaultStallCap;
    });
    return holds;
}

std::string FormatSeconds(double seconds) {
    std::string text = std::to_string(seconds);
    // "10.000000" -> "10", "0.050000" -> "0.05"
    text.erase(text.find_last_not_of('0') + 1);
    // A cap of 0 prints as "0.000000", is cut to "0." and ends as "0".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::uint64_t StepHolds::Add(std::string what) {
    auto& h = TheHolds();
    std::lock_guard lock(h.mutex);
    const auto id = h.nextId++;
    h.outstanding.emplace(id, std::move(what));
    return id;
}

void StepHolds::Release(std::uint64_t id) {
    auto& h = TheHolds();
    {
        std::lock_guard lock(h.mutex);
        if (h.outstanding.erase(id) == 0) return;
    }
    // Notified after unlocking, so the woken step does not run straight into a held mutex.
    h.released.notify_all();
}

std::size_t StepHolds::Outstanding() {
    auto& h = TheHolds();
    std::lock_guard lock(h.mutex);
    return h.outstanding.size();
}

bool StepHolds::StepWaiting() {
    auto& h = TheHolds();
    std::lock_guard lock(h.mutex);
    return h.stepWaiting;
}

void StepHolds::SetStallCap(double seconds) {
    auto& h = TheHolds();
    std::lock_guard lock(h.mutex);
    // With a cap of 0 the wait only tests the table once, then drops whatever is in it.
    h.stallCap = seconds > 0 ? seconds : 0;
}

double StepHolds::StallCap() {
    auto& h = TheHolds();
    std::lock_guard lock(h.mutex);
    return h.stallCap;
}

void StepHolds::WaitBeforeStep() {
    auto& h = TheHolds();
    std::vector<std::string> stalled;
    double cap = 0;
    {
        std::unique_lock lock(h.mutex);
        if (h.outstanding.empty()) return;
        cap = h.stallCap;
        h.stepWaiting = true;
        // The mutex is free while this sleeps, so Add and Release go on. A hold added meanwhile
        // also has to be released, within the same cap.
        h.released.wait_for(lock, std::chrono::duration<double>(cap),
                            [&] { return h.outstanding.empty(); });
        h.stepWaiting = false;
        // What is still out now stops holding, or every later frame would stall too.
        for (auto& [id, what] : h.outstanding) stalled.push_back(std::move(what));
        h.outstanding.clear();
    }
    // Logged outside the lock, so threads in Add or Release do not wait for the log.
    for (const auto& what : stalled)
        LogWarning("Engine time was held " + FormatSeconds(cap) + " s of real time for " + what +
                   " without an answer; time goes on.");
}

}  // namespace engine
