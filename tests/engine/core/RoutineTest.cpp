// Routines: first step inside the start call, time waits on their own
// clocks, stop rules.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;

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
    engine::Routine Parent() {
        co_await Child();
        marks.push_back("parent");
    }
    engine::Routine Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        marks.push_back("until");
    }
    engine::Routine Throws() {
        co_await engine::NextFrame();
        throw engine::InvalidOperationException("routine failed");
    }
};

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
    EXPECT_EQ(host->marks, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroWhileRealWaitFinishes) {
    engine::Time::SetTimeScale(0);
    host->StartRoutine(host->Scaled(1));
    host->StartRoutine(host->Real(1));
    StepSeconds(1.5);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"begin", "real"}));
    engine::Time::SetTimeScale(1);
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
    go->SetActive(false);
    go->SetActive(true);
    StepSeconds(0.6);
    EXPECT_TRUE(host->marks.empty());

    // So does StopRoutine on its handle.
    auto handle = host->StartRoutine(host->Real(0.5));
    EXPECT_TRUE(handle.IsRunning());
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    StepSeconds(0.6);
    EXPECT_TRUE(host->marks.empty());

    // And destroying the host.
    host->StartRoutine(host->Real(0.5));
    engine::Destroy(go);
    StepSeconds(0.6);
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
    for (int i = 0; i < 2000; ++i) w->StartRoutine(w->Wait(0.001 * (2000 - i), i, &order));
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
        const bool longLived = i % 16 == 0;
        if (longLived) running.push_back(i);
        many->StartRoutine(many->Run(i, &ended, longLived));
        if (i % 100 == 99) Step();
    }
    Step();
    EXPECT_EQ(ended.size(), 4000u - running.size());
    EXPECT_LT(many->Engine_().routines.size(), 4 * running.size());

    ended.clear();
    many->StopAllRoutines();
    EXPECT_EQ(ended, running);
}

}  // namespace
