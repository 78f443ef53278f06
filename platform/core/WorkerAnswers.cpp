#include "platform/core/WorkerAnswers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable_any released;  // the worker waits: answers released, or stop
    std::condition_variable_any answered;  // a frame waits: an answer given
    /// Not yet due, by due time; equal keys keep the order they were scheduled in.
    std::multimap<double, std::function<void()>> pending;
    std::deque<std::function<void()>> due;  // released by a frame, in turn
    bool giving = false;                    // the worker is running an answer
    bool abandoned = false;                 // a frame gave up waiting for the answer being given
    bool stopping = false;                  // the launch ends: nothing more is scheduled
    const engine::Engine* holdInstalledOn = nullptr;
    std::jthread worker;  // started with the first answer of a launch
};

void Stop(State& s);

State& TheState() {
    static State state;
    static engine::ResetOnce reset([] { Stop(state); });
    return state;
}

/// Ends the worker (after the answer it is giving, if any) and forgets what is pending.
void Stop(State& s) {
    std::jthread worker;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        worker.swap(s.worker);
    }
    worker.request_stop();
    if (worker.joinable()) worker.join();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.due.clear();
    s.giving = s.abandoned = s.stopping = false;
    s.holdInstalledOn = nullptr;
}

void Give(const std::function<void()>& answer) {
    try {
        answer();
    } catch (const std::exception& e) {
        // The engine log belongs to the main thread.
        engine::Engine::Post([text = std::string(e.what())] {
            engine::LogError("An outside SDK stand-in's answer failed: " + text);
        });
    }
}

/// The worker: gives each released answer in turn until stopped.
void GiveReleasedAnswers(std::stop_token stop) {
    auto& s = TheState();
    std::unique_lock lock(s.mutex);
    while (s.released.wait(lock, stop, [&] { return !s.due.empty(); })) {
        auto answer = std::move(s.due.front());
        s.due.pop_front();
        s.giving = true;
        lock.unlock();
        Give(answer);
        answer = nullptr;  // released while the frame still holds, so never beside the main thread
        lock.lock();
        s.giving = s.abandoned = false;
        s.answered.notify_all();
    }
}

/// Per frame, main thread: releases the answers due by now, scheduled before
/// this frame's hold, and waits until they are given. An answer scheduled
/// later (by the rest of the frame, or by an answer) waits for the next frame.
void HoldForDueAnswers() {
    auto& s = TheState();
    const double now = engine::Clock().realtime;
    std::unique_lock lock(s.mutex);
    const auto end = s.pending.upper_bound(now);
    for (auto it = s.pending.begin(); it != end; ++it) s.due.push_back(std::move(it->second));
    s.pending.erase(s.pending.begin(), end);
    s.released.notify_all();
    if (s.abandoned) return;  // the worker is still late with an earlier answer
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(WorkerAnswers::HoldLimitSeconds));
    if (s.answered.wait_until(lock, limit, [&] { return !s.giving && s.due.empty(); })) return;
    s.abandoned = true;
    lock.unlock();
    engine::LogWarning("An outside SDK stand-in did not answer in time; the frame goes on.");
}

}  // namespace

void WorkerAnswers::Schedule(double dueRealtime, std::function<void()> answer) {
    auto& s = TheState();
    const engine::Engine* engine = &engine::Engine::Get();
    std::lock_guard lock(s.mutex);
    if (s.stopping) return;
    if (s.holdInstalledOn != engine) {
        engine::Engine::Get().AddSystem(engine::SystemPhase::Input, HoldForDueAnswers);
        s.holdInstalledOn = engine;
    }
    if (!s.worker.joinable()) s.worker = std::jthread(GiveReleasedAnswers);
    s.pending.emplace(dueRealtime, std::move(answer));
}

void WorkerAnswers::ScheduleAfter(const AnswerSettings& after, std::function<void()> answer) {
    if (after.neverAnswers) return;
    Schedule(engine::Time::realtimeSinceStartupAsDouble() + after.delaySeconds, std::move(answer));
}

std::size_t WorkerAnswers::PendingCount() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.pending.size() + s.due.size() + (s.giving ? 1 : 0);
}

}  // namespace platform
