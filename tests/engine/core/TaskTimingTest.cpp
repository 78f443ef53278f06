// Tasks completed from other threads resume on the main thread; the timing
// service runs host-less calls that survive scene loads.

#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "support/EngineTest.h"

namespace {

class TaskTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

// The task is taken by value, so the coroutine frame holds it across the suspension; `resumedOn`
// is a bare pointer and must outlive the coroutine. A faulted input throws at the `co_await`, so
// neither the thread id nor a result is written and the exception ends up in the returned task.
engine::Task<int> AddLater(engine::Task<int> input, std::thread::id* resumedOn) {
    const int v = co_await input;
    *resumedOn = std::this_thread::get_id();
    co_return v + 1;
}

TEST_F(TaskTest, AwaitResumesOnMainThreadAfterWorkerCompletes) {
    engine::TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto result = AddLater(source.GetTask(), &resumedOn);
    std::thread worker([&] { source.TrySetResult(41); });
    worker.join();
    // The join proves TrySetResult has already returned, so a still pending result shows the
    // worker did not run the continuation itself.
    EXPECT_FALSE(result.IsCompleted());  // resumes through the post queue
    Step();
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CompletedTaskResumesAtOnceAndExceptionsPropagate) {
    std::thread::id resumedOn;
    auto result = AddLater(engine::FromResult(1), &resumedOn);
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 2);

    engine::TaskCompletionSource<int> failing;
    failing.TrySetException(std::make_exception_ptr(engine::InvalidOperationException("nope")));
    // The exception got there first, so the late result is refused and the awaiter below still
    // sees the fault.
    EXPECT_FALSE(failing.TrySetResult(3));  // completes once
    auto faulted = AddLater(failing.GetTask(), &resumedOn);
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_THROW((void)faulted.Result(), engine::InvalidOperationException);
}

TEST_F(TaskTest, RoutineAwaitingTaskStopsWithItsHost) {
    struct Host : engine::Component {
        int got = 0;
        engine::Routine WaitFor(engine::Task<int> t) { got = co_await t; }
    };
    auto go = engine::GameObject::Create("H");
    auto host = go->AddComponent<Host>();
    engine::TaskCompletionSource<int> a, b;
    host->StartRoutine(host->WaitFor(a.GetTask()));
    a.TrySetResult(5);
    Step();
    EXPECT_EQ(host->got, 5);

    host->StartRoutine(host->WaitFor(b.GetTask()));
    // Deactivated while the routine is suspended on `b`: the 9 arrives but is never stored, so
    // `got` keeps the 5 from the first routine.
    go->SetActive(false);
    b.TrySetResult(9);
    Step(2);
    EXPECT_EQ(host->got, 5);
}

TEST_F(TaskTest, TimingServiceSurvivesSceneLoadsAndStopsByTag) {
    int delayed = 0, repeated = 0, realtime = 0;
    engine::Timing::RunDelayed(1.0, [&] { ++delayed; });
    engine::Timing::RunRepeating(
        0.5, 0.5, [&] { ++repeated; }, engine::TimingClock::Scaled, "rep");
    engine::Timing::RunDelayed(
        1.0, [&] { ++realtime; }, engine::TimingClock::Realtime);
    // At scale 0 the scaled clock stands still, so 1.1 seconds of stepping reach only the realtime
    // call.
    engine::Time::SetTimeScale(0);
    StepSeconds(1.1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(realtime, 1);
    engine::Time::SetTimeScale(1);
    // Scaled time starts counting here: 1.05 seconds pass the one-second delay once and the
    // repeats at 0.5 and 1.0.
    StepSeconds(1.05);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(repeated, 2);
    // The return value counts the calls stopped, here the one tagged "rep"; another second then
    // adds no repeat.
    EXPECT_EQ(engine::Timing::KillTag("rep"), 1);
    StepSeconds(1);
    EXPECT_EQ(repeated, 2);
}

}  // namespace
