#include "platform/core/WorkerAnswers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

struct Answer {
    double due = 0;
    std::function<void()> run;
    bool given = false;  // guarded by State::mutex
    bool held = true;    // false once a frame gave up waiting for it
};

struct Worker {
    std::shared_ptr<Answer> answer;
    std::jthread thread;
};

struct State {
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<Worker> workers;  // main thread only
    const engine::Engine* holdInstalledOn = nullptr;
};

void StopWorkers(State& s);

State& TheState() {
    static State state;
    static engine::ResetOnce reset([] { StopWorkers(state); });
    return state;
}

void StopWorkers(State& s) {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(s.mutex);
        workers.swap(s.workers);
        s.holdInstalledOn = nullptr;
    }
    for (auto& w : workers) w.thread.request_stop();
    workers.clear();  // joins
}

void GiveWhenDue(std::stop_token stop, std::shared_ptr<Answer> answer) {
    auto& clock = engine::Clock();
    while (!stop.stop_requested() &&
           clock.realtimeShared.load(std::memory_order_relaxed) < answer->due)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (stop.stop_requested()) return;
    try {
        answer->run();
    } catch (const std::exception& e) {
        // The engine log belongs to the main thread.
        engine::Engine::Post([text = std::string(e.what())] {
            engine::LogError("An outside SDK stand-in's answer failed: " + text);
        });
    }
    auto& s = TheState();
    {
        std::lock_guard lock(s.mutex);
        answer->given = true;
    }
    s.answered.notify_all();
}

/// Per frame: waits until every answer due by now has been given.
void HoldForDueAnswers() {
    auto& s = TheState();
    const double now = engine::Clock().realtime;
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(WorkerAnswers::HoldLimitSeconds));
    std::unique_lock lock(s.mutex);
    const auto waiting = [&] {
        return std::any_of(s.workers.begin(), s.workers.end(), [&](const Worker& w) {
            return !w.answer->given && w.answer->held && w.answer->due <= now;
        });
    };
    if (!s.answered.wait_until(lock, limit, [&] { return !waiting(); })) {
        for (auto& w : s.workers)
            if (!w.answer->given && w.answer->due <= now) w.answer->held = false;
        lock.unlock();
        engine::LogWarning("An outside SDK stand-in did not answer in time; the frame goes on.");
    }
}

}  // namespace

void WorkerAnswers::Schedule(double dueRealtime, std::function<void()> answer) {
    auto& s = TheState();
    auto& engine = engine::Engine::Get();
    std::vector<Worker> finished;
    {
        std::lock_guard lock(s.mutex);
        if (s.holdInstalledOn != &engine) {
            engine.AddSystem(engine::SystemPhase::Input, HoldForDueAnswers);
            s.holdInstalledOn = &engine;
        }
        std::vector<Worker> running;
        for (auto& w : s.workers) (w.answer->given ? finished : running).push_back(std::move(w));
        s.workers.swap(running);
        auto pending = std::make_shared<Answer>();
        pending->due = dueRealtime;
        pending->run = std::move(answer);
        s.workers.push_back({pending, std::jthread(GiveWhenDue, pending)});
    }
    finished.clear();  // joins workers that have already given their answer
}

void WorkerAnswers::ScheduleAfter(const AnswerSettings& after, std::function<void()> answer) {
    if (after.neverAnswers) return;
    Schedule(engine::Time::realtimeSinceStartupAsDouble() + after.delaySeconds, std::move(answer));
}

std::size_t WorkerAnswers::PendingCount() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return static_cast<std::size_t>(std::count_if(
        s.workers.begin(), s.workers.end(), [](const Worker& w) { return !w.answer->given; }));
}

}  // namespace platform
