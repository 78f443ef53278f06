// Routines: first step inside the start call, time waits on their own
// clocks, stop rules; delayed calls hosted by a component follow the same
// clocks, frames and stop rules.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::TimingClock;

// Component whose routines append to `marks` each time they resume, so one list shows both what
// ran and in what order. The tests read it between steps.
class Host : public engine::Component {
public:
    std::vector<std::string> marks;

    engine::Routine Scaled(double s) {
        marks.push_back("begin");
        co_await engine::WaitSeconds(s);
        marks.push_back("scaled");
    }
    engine::Routine Real(double s) {
        co_await engine::WaitRealtime(s);
        marks.push_back("real");
    }
    // Both marks count from the same starting frame: started in frame 10, the first resumes in 11
    // and the second in 12, giving "next+1" and "zero+2".
    engine::Routine Frames() {
        const int f = engine::Time::frameCount();
        co_await engine::NextFrame();
        marks.push_back("next+" + std::to_string(engine::Time::frameCount() - f));
        co_await engine::WaitSeconds(0);
        marks.push_back("zero+" + std::to_string(engine::Time::frameCount() - f));
    }
    engine::Routine Child() {
        co_await engine::WaitSeconds(0.5);
        marks.push_back("child");
    }
    // Awaiting another routine suspends this one until that one has ended, so "child" has to come
    // before "parent".
    engine::Routine Parent() {
        co_await Child();
        marks.push_back("parent");
    }
    // The flag is read through the pointer at each check, so the caller's bool has to outlive the
    // routine.
    engine::Routine Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        marks.push_back("until");
    }
    // Waiting one frame first makes the exception come out of a later resume, not out of the
    // StartRoutine call.
    engine::Routine Throws() {
        co_await engine::NextFrame();
        throw engine::InvalidOperationException("routine failed");
    }
    /// A hand-written delay on this host: the timing a hosted delayed call keeps.
    engine::Routine WaitThenMark(double seconds, TimingClock clock, int* frame) {
        // One clock picks one wait. The frame number is written only after the resume, so `frame`
        // must still point at a live int by then.
        if (clock == TimingClock::Scaled)
            co_await engine::WaitSeconds(seconds);
        else
            co_await engine::WaitRealtime(seconds);
        *frame = engine::Time::frameCount();
    }
};

// Gives each test a launched engine and one active object carrying a Host; the hosted-delay tests
// below build on the same pair.
class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        go = GameObject::Create("Host");
        host = go->AddComponent<Host>();
    }
    engine::Ref<GameObject> go;
    engine::Ref<Host> host;
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    host->StartRoutine(host->Scaled(1));
    // No frame has been stepped yet, so the mark can only have come from inside StartRoutine.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroWhileRealWaitFinishes) {
    engine::Time::SetTimeScale(0);
    host->StartRoutine(host->Scaled(1));
    host->StartRoutine(host->Real(1));
    StepSeconds(1.5);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"begin", "real"}));
    engine::Time::SetTimeScale(1);
    // The 1.5 seconds spent at scale zero count for nothing: 0.9 seconds after the scale returns
    // the one-second wait is still short, and the next 0.15 bring it to 1.05.
    StepSeconds(0.9);
    EXPECT_EQ(host->marks.size(), 2u);
    StepSeconds(0.15);
    EXPECT_EQ(host->marks.back(), "scaled");
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameLastOneFrame) {
    host->StartRoutine(host->Frames());
    Step(3);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"next+1", "zero+2"}));
}

TEST_F(RoutineTest, ChildRoutineRunsToItsEndBeforeParentResumes) {
    host->StartRoutine(host->Parent());
    // 0.4 seconds is short of the child's 0.5; the later 0.2 passes it, and parent and child are
    // both done within that stretch.
    StepSeconds(0.4);
    EXPECT_TRUE(host->marks.empty());
    StepSeconds(0.2);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false;
    host->StartRoutine(host->Until(&flag));
    Step(5);
    EXPECT_TRUE(host->marks.empty());
    flag = true;
    Step();
    EXPECT_EQ(host->marks, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, StopRulesDisableDeactivateDestroyAndHandle) {
    // Disabling the component does not stop its routines.
    host->StartRoutine(host->Real(0.5));
    host->SetEnabled(false);
    StepSeconds(0.6);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"real"}));
    host->SetEnabled(true);

    // Deactivating the object does.
    host->marks.clear();
    host->StartRoutine(host->Real(0.5));
    // Off and on again with no frame between: the routine ends at the deactivation itself, and
    // activating the object does not bring it back.
    go->SetActive(false);
    go->SetActive(true);
    StepSeconds(0.6);
    EXPECT_TRUE(host->marks.empty());

    // So does StopRoutine on its handle.
    auto handle = host->StartRoutine(host->Real(0.5));
    EXPECT_TRUE(handle.IsRunning());
    host->StopRoutine(handle);
    // The handle reads as stopped at once, without a step.
    EXPECT_FALSE(handle.IsRunning());
    StepSeconds(0.6);
    EXPECT_TRUE(host->marks.empty());

    // And destroying the host.
    host->StartRoutine(host->Real(0.5));
    engine::Destroy(go);
    StepSeconds(0.6);
    // `marks` is a plain member, so the Ref can still read it on the destroyed component.
    EXPECT_TRUE(host->marks.empty());
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndReturnsEmptyHandle) {
    go->SetActive(false);
    auto handle = host->StartRoutine(host->Real(1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(logs.Contains(
        "Coroutine couldn't be started because the the game object 'Host' is inactive!"));
}

TEST_F(RoutineTest, ExceptionEndsRoutineAndIsLogged) {
    auto handle = host->StartRoutine(host->Throws());
    // The routine resumes and throws during these frames. The exception must end up in the log and
    // not escape from Step.
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(logs.Contains("InvalidOperationException: routine failed"));
}

TEST_F(RoutineTest, ThousandsOfTimeWaitsWakeInOrderOfDueTime) {
    std::vector<int> order;
    struct Waiter : engine::Component {
        engine::Routine Wait(double s, int id, std::vector<int>* out) {
            co_await engine::WaitSeconds(s);
            out->push_back(id);
        }
    };
    auto w = go->AddComponent<Waiter>();
    // Delays shrink as ids grow: id 0 waits 2.000 seconds and id 1999 waits 0.001, so the due
    // order is the reverse of the start order. Waking in start order would put 0 at the front.
    for (int i = 0; i < 2000; ++i) w->StartRoutine(w->Wait(0.001 * (2000 - i), i, &order));
    // Each routine reaches its wait inside StartRoutine, so all are counted before any frame runs.
    EXPECT_EQ(engine::Engine::Get().Routines().WaitingOnTime(), 2000u);
    StepSeconds(2.1);
    ASSERT_EQ(order.size(), 2000u);
    EXPECT_EQ(order.front(), 1999);
    EXPECT_EQ(order.back(), 0);
}

// Many routines on one host, most of them ended: stopping all of them ends
// the running ones in the order they were started, and the ended ones do not
// pile up on the host.
TEST_F(RoutineTest, StopAllEndsRunningRoutinesInStartOrderAmongManyEnded) {
    // A local of the routine, so its destructor records the id whether the routine runs to its end
    // or is stopped while waiting.
    struct Farewell {
        int id;
        std::vector<int>* out;
        ~Farewell() { out->push_back(id); }
    };
    struct Many : engine::Component {
        engine::Routine Run(int id, std::vector<int>* out, bool longLived) {
            Farewell farewell{id, out};
            co_await engine::WaitSeconds(longLived ? 1000.0 : 0.0);
        }
    };
    auto many = go->AddComponent<Many>();
    std::vector<int> ended;
    std::vector<int> running;
    for (int i = 0; i < 4000; ++i) {
        // Ids 0, 16, 32 up to 3984 stay waiting: 250 long-lived routines against 3750 that end
        // after a frame.
        const bool longLived = i % 16 == 0;
        if (longLived) running.push_back(i);
        many->StartRoutine(many->Run(i, &ended, longLived));
        // Stepping after each hundred starts lets the short routines end while more are still
        // being added.
        if (i % 100 == 99) Step();
    }
    Step();
    EXPECT_EQ(ended.size(), 4000u - running.size());
    // With 250 still running the host's list must stay under 1000 entries; keeping the ended ones
    // would leave 4000.
    EXPECT_LT(many->Engine_().routines.size(), 4 * running.size());

    // Cleared so that the list then holds just the ids ended by the stop, in the order they ended.
    ended.clear();
    // This also ends the long waits while `ended` is still alive; their destructors write to it.
    many->StopAllRoutines();
    EXPECT_EQ(ended, running);
}

// ---- delayed calls hosted by a component ----

class HostedDelayTest : public RoutineTest {
protected:
    /// A delayed call on `on` that counts its runs.
    engine::RoutineHandle Count(Host& on, double seconds, TimingClock clock = TimingClock::Scaled) {
        // The action counts into the fixture, so calls hosted by different components share one
        // total.
        return engine::Timing::RunDelayed(
            on, seconds, [this] { ++runs; }, clock);
    }
    int runs = 0;
};

TEST_F(HostedDelayTest, RunsOnceAfterItsDelayOnTheChosenClock) {
    struct Case {
        TimingClock clock;
        double timeScale;
        double notYet;  // real seconds stepped with the call still waiting
        double runBy;   // real seconds stepped in all when it has run; 0: never
    };
    // In the second row 1.9 real seconds are 0.95 game seconds, still short of the one-second
    // delay, while 2.05 real seconds are 1.025.
    const Case cases[] = {
        {TimingClock::Scaled, 1.0, 0.95, 1.05},
        {TimingClock::Scaled, 0.5, 1.9, 2.05},  // one game second is two real ones
        {TimingClock::Scaled, 0.0, 5.0, 0.0},   // game time stands still
        {TimingClock::Realtime, 0.0, 0.95, 1.05},
        {TimingClock::Realtime, 0.5, 0.95, 1.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "clock " << static_cast<int>(c.clock) << " scale " << c.timeScale);
        runs = 0;
        engine::Time::SetTimeScale(c.timeScale);
        const auto handle = Count(*host, 1.0, c.clock);
        EXPECT_TRUE(handle.IsRunning());
        StepSeconds(c.notYet);
        EXPECT_EQ(runs, 0);
        if (c.runBy > 0) {
            StepSeconds(c.runBy - c.notYet);
            EXPECT_EQ(runs, 1);
            EXPECT_FALSE(handle.IsRunning());
            // A further second shows that the call does not repeat.
            StepSeconds(1.0);
            EXPECT_EQ(runs, 1);
        }
        // The call at scale zero is still waiting here. Left alone, it would gather about 1.025
        // game seconds in the last case (2.05 real at half speed) and add a second run there.
        host->StopAllRoutines();
    }
}

TEST_F(HostedDelayTest, WakesOnTheSameFrameAsTheHostsOwnRoutine) {
    for (const auto clock : {TimingClock::Scaled, TimingClock::Realtime}) {
        for (const double seconds : {0.0, 0.05, 0.5}) {
            SCOPED_TRACE(testing::Message()
                         << "clock " << static_cast<int>(clock) << " delay " << seconds);
            // Both start at -1, and the check on `reference` keeps two calls that never ran from
            // passing as equal.
            int reference = -1, delayed = -1;
            host->StartRoutine(host->WaitThenMark(seconds, clock, &reference));
            engine::Timing::RunDelayed(
                *host, seconds, [&] { delayed = engine::Time::frameCount(); }, clock);
            // Steps past the delay so both calls have finished before the locals they write to go
            // out of scope.
            StepSeconds(seconds + 0.1);
            ASSERT_GE(reference, 0);
            EXPECT_EQ(delayed, reference);
        }
    }
}

TEST_F(HostedDelayTest, EndsWithTheHostsRoutines) {
    // A second host on its own object, untouched by what happens to `go`, for the last check.
    auto otherObject = GameObject::Create("Other");
    auto other = otherObject->AddComponent<Host>();

    // Disabling the component alone does not stop its routines, nor this call.
    Count(*host, 0.5);
    host->SetEnabled(false);
    StepSeconds(0.6);
    EXPECT_EQ(runs, 1);
    host->SetEnabled(true);

    // Deactivating its object does, even when it is active again before the time.
    runs = 0;
    Count(*host, 0.5);
    go->SetActive(false);
    go->SetActive(true);
    StepSeconds(0.6);
    EXPECT_EQ(runs, 0);

    // So does stopping its handle, on the host or through the timing service.
    host->StopRoutine(Count(*host, 0.5));
    engine::Timing::Kill(Count(*host, 0.5));
    StepSeconds(0.6);
    EXPECT_EQ(runs, 0);

    // And destroying the host, while a call on another host goes on.
    Count(*host, 0.5);
    Count(*other, 0.5);
    engine::Destroy(go);
    StepSeconds(0.6);
    // Both calls add to the same counter, so exactly one run means the destroyed host's call was
    // dropped and the other's was kept.
    EXPECT_EQ(runs, 1);
}

TEST_F(HostedDelayTest, InactiveHostStartsNothing) {
    go->SetActive(false);
    EXPECT_FALSE(Count(*host, 0.1));
    EXPECT_TRUE(logs.Contains(
        "Coroutine couldn't be started because the the game object 'Host' is inactive!"));
    // Activating the object later does not revive the refused call, though the step goes well past
    // its 0.1 seconds.
    go->SetActive(true);
    StepSeconds(0.5);
    EXPECT_EQ(runs, 0);
}

TEST_F(HostedDelayTest, ThrowingActionIsLoggedAgainstItsHostAndEmptyOneIsSkipped) {
    engine::Timing::RunDelayed(*host, 0.1,
                               [] { throw engine::InvalidOperationException("late call failed"); });
    // An empty action must neither run nor throw; the single exception counted below belongs to
    // the call above.
    const auto empty = engine::Timing::RunDelayed(*host, 0.1, {});
    StepSeconds(0.2);
    EXPECT_FALSE(empty.IsRunning());
    std::vector<engine::LogEntry> exceptions;
    // Only exception entries are kept, so other log lines cannot disturb the count.
    for (const auto& entry : logs.Entries())
        if (entry.type == engine::LogType::Exception) exceptions.push_back(entry);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].text, "InvalidOperationException: late call failed");
    // The entry holds its context weakly, so it is locked before being compared with the host.
    EXPECT_EQ(exceptions[0].context.lock().get(), host.get());
}

}  // namespace
