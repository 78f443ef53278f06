/*
 * Checks the delayed and repeated callbacks that the WaitUtils singleton runs, by starting a
 * routine and then stepping frames or seconds until it should have fired, ended or been stopped.
 * The callbacks write to locals of the test through references, so a routine still pending must
 * not outlive those locals.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/utilities/UtilitiesTestTypes.h"
#include "foundation/utilities/WaitUtils.h"
#include "support/EngineTest.h"

namespace {

class WaitUtilsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks&) {
                foundation::RegisterFoundationTypes(types);
                // The utilities scenes name this type, so it is registered although no test here
                // reads it.
                types.Register<PlacedSingleton>();
            },
            TestData("utilities"));
    }
};

// Each wait lasts 1 second on its own clock. At scale 0.5, 1.5 real seconds give 0.75 scaled
// seconds, too few, while 2.1 give 1.05, enough.
TEST_F(WaitUtilsTest, WaitAndDoWaitsOnTheClockItIsGiven) {
    struct Case {
        bool realTime;
        float timeScale;
        double realSeconds;
        bool ran;
    };
    const Case cases[] = {
        {false, 0.0f, 5.0, false},  // frozen game time never gets there
        {false, 0.5f, 1.5, false},  // slow motion stretches the wait
        {false, 0.5f, 2.1, true},  {false, 1.0f, 1.1, true},
        {true, 0.0f, 0.9, false},  {true, 0.0f, 1.1, true},  // real time ignores the time scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.realTime ? "real" : "scaled") << ", scale "
                                        << c.timeScale << ", " << c.realSeconds << " s");
        engine::Time::SetTimeScale(c.timeScale);
        bool ran = false;
        WaitUtils::Instance()->WaitAndDo(c.realTime, 1.0f, [&] { ran = true; });
        StepSeconds(c.realSeconds);
        EXPECT_EQ(ran, c.ran);
        // Cases that expect no run leave their wait pending, and it holds a reference to this
        // pass's `ran`.
        WaitUtils::Instance()->StopAllRoutines();
    }
}

TEST_F(WaitUtilsTest, RoutinesOutliveSceneLoadsAndStopThroughTheirHandle) {
    int ran = 0;
    WaitUtils::Instance()->WaitAndDo(false, 1.0f, [&] { ++ran; });
    // Adds 10 rather than 1 so the total tells which callbacks ran: 1 means only the first, 11
    // would mean both.
    const auto stopped = WaitUtils::Instance()->WaitAndDo(true, 1.0f, [&] { ran += 10; });
    WaitUtils::Instance()->StopRoutine(stopped);
    engine::SceneManager::LoadScene("Structure_01");
    StepSeconds(1.2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Structure_01");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(WaitUtils::Instance()->gameObject()->name(), "WaitUtils (singleton)");
}

TEST_F(WaitUtilsTest, WaitIFAndDoEndsOnTheSkipConditionOrOnRealTime) {
    int frames = 0;
    bool done = false;
    WaitUtils::Instance()->WaitIFAndDo(
        10.0f, [&] { done = true; }, [&] { return ++frames >= 2; });
    Step();
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done) << "skipped after two frames, long before the time is up";

    engine::Time::SetTimeScale(0);
    int asked = 0;
    done = false;
    WaitUtils::Instance()->WaitIFAndDo(
        1.0f, [&] { done = true; },
        [&] {
            ++asked;
            return false;
        });
    StepSeconds(0.9);
    EXPECT_FALSE(done);
    const int askedBefore = asked;
    // Brings the total to 1.1 seconds, past the 1 second limit. The limit falls about halfway
    // through these frames, so asking must stop well before the last of them.
    StepSeconds(0.2);
    EXPECT_TRUE(done) << "real time, whatever the time scale";
    EXPECT_LE(asked - askedBefore, 7) << "asked once per frame until the time was up";
    const int askedAtEnd = asked;
    Step(3);
    EXPECT_EQ(asked, askedAtEnd);

    done = false;
    // The time scale is still 0 here, so with an empty condition the wait must end on real time
    // alone.
    WaitUtils::Instance()->WaitIFAndDo(0.5f, [&] { done = true; }, {});
    EXPECT_TRUE(logs.Contains("no skip condition given"));
    StepSeconds(0.6);
    EXPECT_TRUE(done);
}

TEST_F(WaitUtilsTest, FakeUpdateRunsWhileTheConditionHoldsStartingInsideTheCall) {
    int runs = 0;
    WaitUtils::Instance()->FakeUpdate([&] { ++runs; }, [] { return false; });
    Step(3);
    EXPECT_EQ(runs, 0);

    int left = 3;
    // Tests true for 3, 2 and 1, then false at 0, which gives three runs: one inside the call and
    // two during the steps. The remaining steps show that it has stopped.
    WaitUtils::Instance()->FakeUpdate([&] { ++runs; }, [&] { return left-- > 0; });
    EXPECT_EQ(runs, 1) << "the first test and run happen inside the call";
    Step(5);
    EXPECT_EQ(runs, 3);
}

}  // namespace
