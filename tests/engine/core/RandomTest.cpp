// The shared generator: repeatable from the profile's seed, ranges as the
// engine defines them; a private sequence draws as it does for one seed and
// leaves it alone.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "support/EngineTest.h"

namespace {

class RandomTest : public testing_support::EngineTest {};

TEST_F(RandomTest, SameSeedGivesTheSameSequenceAcrossLaunches) {
    SetDeviceProfile(R"({"randomSeed": 42})");
    Launch();
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 1000));
    Relaunch();
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(engine::Random::Range(0, 1000));
    EXPECT_EQ(first, second);
}

TEST_F(RandomTest, RangesKeepTheirBounds) {
    Launch();
    bool sawMax = false;
    for (int i = 0; i < 5000; ++i) {
        const int n = engine::Random::Range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);  // the maximum of the integer form is exclusive
        sawMax |= n == 5;
        const float f = engine::Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(engine::Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(engine::Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(engine::Random::Range(7, 7), 7);  // an empty range gives its minimum
}

TEST_F(RandomTest, APrivateSequenceDrawsAsTheSharedOneForTheSameSeedAndLeavesItAlone) {
    Launch();
    engine::Random::InitState(977);
    std::vector<int> shared;
    for (int i = 0; i < 20; ++i) shared.push_back(engine::Random::Range(-50, 1000));
    const float sharedUnit = engine::Random::value();

    engine::Random::InitState(977);
    engine::RandomSequence own(977);
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i) drawn.push_back(own.Range(-50, 1000));
    EXPECT_EQ(drawn, shared);
    EXPECT_EQ(own.Unit(), sharedUnit);
    EXPECT_EQ(own.Range(4, 4), 4);
    // The shared sequence has not moved: it starts over from its seed.
    EXPECT_EQ(engine::Random::Range(-50, 1000), shared.front());
}

}  // namespace
