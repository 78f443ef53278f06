// Easing curves: endpoints, known midpoints, overshoot, the name table.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Enum.h"
#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseEvaluate;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the name table, so an ease added there is covered without a change here. Ease{} only
    // selects the enum.
    for (const auto& entry : EnumNames(Ease{})) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_NEAR(EaseEvaluate(entry.value, 0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(EaseEvaluate(entry.value, 1.0f), 1.0f, 1e-4f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it to 1 - 0.25 = 0.75. InOutQuad is taken
    // at 0.25, giving 2 * 0.0625 = 0.125, since symmetric in-out curves all pass 0.5 at the
    // middle. InExpo is 2^-5 = 0.03125, and InBounce is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::Unset, 0.5f, 0.75f},  // default: OutQuad
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397f},     {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.ease));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

// Highest value over 1001 even samples, both ends included. The start of -10 lies below what these
// curves return, so the first sample replaces it.
float Peak(Ease ease, float overshoot = engine::kDefaultOvershoot) {
    float best = -10.0f;
    for (int i = 0; i <= 1000; ++i)
        best = std::max(best, EaseEvaluate(ease, static_cast<float>(i) / 1000.0f, overshoot, 0.0f));
    return best;
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercentAndSettles) {
    EXPECT_NEAR(Peak(Ease::OutBack), 1.1f, 1e-3f);
    // InBack dips below zero by the same amount.
    float low = 1.0f;
    for (int i = 0; i <= 1000; ++i)
        low = std::min(low, EaseEvaluate(Ease::InBack, static_cast<float>(i) / 1000.0f));
    EXPECT_NEAR(low, -0.1f, 1e-3f);
    // A bigger overshoot parameter overshoots more; zero does not overshoot.
    EXPECT_GT(Peak(Ease::OutBack, 3.0f), 1.2f);
    // With no overshoot the highest sample is the end value itself, 1.
    EXPECT_NEAR(Peak(Ease::OutBack, 0.0f), 1.0f, 1e-4f);
    // Elastic curves overshoot too; the others stay within 0..1.
    EXPECT_GT(Peak(Ease::OutElastic, 1.0f), 1.1f);
    // The small slack allows for float rounding near the end, not for a real overshoot.
    EXPECT_LE(Peak(Ease::OutBounce), 1.0f + 1e-5f);
    EXPECT_LE(Peak(Ease::OutQuint), 1.0f + 1e-5f);
}

TEST(EaseTest, NameTableFollowsTheStoredNumbering) {
    // The numbers are pinned because stored values depend on them: a name inserted in the middle
    // would shift those after it.
    EXPECT_EQ(static_cast<int>(Ease::Unset), 0);
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(engine::EnumToString(Ease::InOutElastic), "InOutElastic");
    // Starts on another ease, so the comparison below proves that parsing wrote the result.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(engine::EnumTryParse("OutBounce", parsed));
    EXPECT_EQ(parsed, Ease::OutBounce);
    // Values 0 to 31, with Unset counted as an entry.
    EXPECT_EQ(EnumNames(Ease{}).size(), 32u);
}

}  // namespace
