// The main-thread queue (order, same-frame drain, failures, tasks) and the
// advertising-id query whose answer arrives on the SDK's own thread.

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/runtime/AdIdUtility.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/core/WorkerAnswers.h"
#include "support/EngineTest.h"

namespace main_thread_dispatcher_test {

using QuorvaleGames::Rigwright::AdIdUtility;
using QuorvaleGames::Rigwright::MainThreadDispatcher;

// Launches with types and hooks, then holds the dispatcher that exists from then on. Tests queue
// work on it and call Step() to let a frame drain the queue.
class MainThreadDispatcherTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            foundation::RegisterFoundationHooks(hooks);
        });
        dispatcher = MainThreadDispatcher::Instance();
        ASSERT_TRUE(dispatcher);
    }
    engine::Ref<MainThreadDispatcher> dispatcher;
    // Taken while the fixture is constructed, on the thread that also runs the test and steps the
    // engine.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(MainThreadDispatcherTest, ActionsFromWorkerThreadsRunOnTheMainThreadInTheirOrder) {
    constexpr int kThreads = 4, kActions = 250;
    struct Ran {
        int thread, index;
        bool onMain;
        int frame;
    };
    std::vector<Ran> ran;  // touched by queued actions only, so on the main thread
    const auto queuedAtLoad = MainThreadDispatcher::PendingCount();  // debug pages' set-up
    {
        // The threads are declared in an inner block because a jthread joins when destroyed.
        // Leaving the block is what guarantees that all 4 * 250 = 1000 actions are queued before
        // the checks.
        std::vector<std::jthread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([&, t, target = dispatcher] {
                for (int i = 0; i < kActions; ++i)
                    target->Enqueue([&, t, i] {
                        ran.push_back({t, i, std::this_thread::get_id() == mainThread,
                                       engine::Time::frameCount()});
                    });
            });
    }  // joined: everything is queued
    EXPECT_TRUE(ran.empty()) << "nothing runs before the next drain";
    EXPECT_EQ(MainThreadDispatcher::PendingCount(),
              queuedAtLoad + static_cast<std::size_t>(kThreads * kActions));

    Step();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kActions));
    // Holds the next expected index for each thread. Threads may interleave freely, but one
    // thread's actions must appear as 0, 1, 2 up to 249.
    std::vector<int> next(kThreads, 0);
    for (const auto& r : ran) {
        EXPECT_TRUE(r.onMain);
        // Step() ran one frame and the count has not moved since, so equality shows that the whole
        // queue drained in that frame.
        EXPECT_EQ(r.frame, engine::Time::frameCount());
        EXPECT_EQ(r.index, next[static_cast<std::size_t>(r.thread)]++) << "thread " << r.thread;
    }
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

// Keeps a reference to the trace across the suspension, so the caller's vector must live until the
// second step has run.
engine::Routine TwoStepRoutine(std::vector<std::string>& trace) {
    trace.push_back("routine first step");
    co_await engine::NextFrame();
    trace.push_back("routine second step");
}

TEST_F(MainThreadDispatcherTest, WorkQueuedDuringTheDrainRunsInTheSameFrame) {
    std::vector<std::string> trace;
    // The first pass meets "outer", the failing action and "after the failure", which were queued
    // before the frame. "inner" joins the end of the queue while "outer" runs, and the routine
    // joins when "inner" runs, so both still belong to this frame.
    dispatcher->Enqueue([&] {
        trace.push_back("outer");
        dispatcher->Enqueue([&] {
            trace.push_back("inner");
            dispatcher->Enqueue(TwoStepRoutine(trace));
        });
    });
    // The exception is written to the log once and the drain goes on with the next action.
    dispatcher->Enqueue([&] { throw engine::InvalidOperationException("queued action failed"); });
    dispatcher->Enqueue([&] { trace.push_back("after the failure"); });
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "after the failure", "inner",
                                               "routine first step"}));
    EXPECT_EQ(logs.Count("InvalidOperationException: queued action failed"), 1);
    // The routine waits for the next frame after its first step, so its second step needs another
    // Step().
    Step();
    EXPECT_EQ(trace.back(), "routine second step");
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, EnqueueAsyncCompletesAfterTheActionOrWithItsException) {
    bool ran = false;
    engine::Task<> ok, failed, empty;
    // The tasks are assigned on the worker and read on this thread. Joining at once makes those
    // writes visible before the first check.
    std::jthread([&, target = dispatcher] {
        ok = target->EnqueueAsync([&] { ran = true; });
        failed = target->EnqueueAsync(
            [] { throw engine::InvalidOperationException("the action failed"); });
        // A null action does not throw at the call. It yields a task that faults with a
        // NullReferenceException.
        empty = target->EnqueueAsync(nullptr);
    }).join();
    EXPECT_FALSE(ok.IsCompleted());
    Step();
    EXPECT_TRUE(ran);
    ASSERT_TRUE(ok.IsCompleted());
    EXPECT_FALSE(ok.IsFaulted());

    ASSERT_TRUE(failed.IsFaulted());
    try {
        // Result() throws the stored exception again with its own type, so the handler below can
        // catch exactly that type. Reaching the next line means nothing was thrown.
        failed.Result();
        FAIL() << "the task carries the action's exception";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "the action failed");
    }
    ASSERT_TRUE(empty.IsFaulted());
    EXPECT_THROW(empty.Result(), engine::NullReferenceException);
    EXPECT_FALSE(logs.Contains("the action failed")) << "the task, not the log, gets it";
}

// ---- advertising id ----------------------------------------------------------------------

class AdIdTest : public testing_support::EngineTest {
protected:
    // The profile has to be set before the launch, so that the advertising id and the SDK delay
    // are known once the app runs.
    void LaunchWith(const std::string& profile) {
        SetDeviceProfile(profile);
        Launch([](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            foundation::RegisterFoundationHooks(hooks);
        });
    }
    struct Answer {
        std::string id;
        bool onMain = false;
        // Real time in seconds at delivery, compared with the moment of asking.
        double at = 0;
    };
    // The callback stores into the fixture and may run many frames later, which works because the
    // fixture outlives the stepping.
    void Fetch() {
        AdIdUtility::FetchAndDo([this](const std::string& id) {
            answers.push_back({id, std::this_thread::get_id() == mainThread,
                               engine::Time::realtimeSinceStartupAsDouble()});
        });
    }
    std::vector<Answer> answers;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdIdTest, AnswersOnTheMainThreadWithTheProfilesIdAtItsLatency) {
    LaunchWith(R"({"advertisingId": "6f1c2a40-tester",
                   "sdk": {"attribution": {"adIdDelaySeconds": 0.5}}})");
    // Moves the clock away from zero first, so a delay wrongly counted from the launch would be
    // noticed.
    StepSeconds(1);
    const double asked = engine::Time::realtimeSinceStartupAsDouble();
    Fetch();
    // 0.45 s is still short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s.
    StepSeconds(0.45);
    EXPECT_TRUE(answers.empty());
    StepSeconds(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "6f1c2a40-tester");
    EXPECT_TRUE(answers[0].onMain);
    // Delivered in the first frame that reaches the answer's time, in every run.
    EXPECT_GE(answers[0].at, asked + 0.5 - 1e-9);
    // The upper bound allows one frame of 1/60 s, since an answer can only be delivered when a
    // frame runs.
    EXPECT_LT(answers[0].at, asked + 0.5 + 1.0 / 60);
    // The extra time shows that one question gets a single answer and that none is left waiting.
    StepSeconds(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(platform::WorkerAnswers::PendingCount(), 0u);
}

TEST_F(AdIdTest, AnEmptyIdIsPassedOnAndASilentSdkNeverCalls) {
    LaunchWith(R"({"advertisingId": "", "sdk": {"attribution": {"adIdDelaySeconds": 0}}})");
    Fetch();
    Step(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "");
    EXPECT_TRUE(answers[0].onMain);

    // The first app must end before another profile is launched. The old answer is cleared so that
    // an empty list means silence from the second one.
    Quit();
    answers.clear();
    // The delay is a string here. It is reported in the log, and the launch still succeeds.
    LaunchWith(R"({"sdk": {"attribution": {"neverAnswers": true, "adIdDelaySeconds": "x"}}})");
    Fetch();
    StepSeconds(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(logs.Contains("sdk.attribution.adIdDelaySeconds has the wrong type"));
}

}  // namespace main_thread_dispatcher_test
