/*
 * Pins down the scalar helpers: rounding, integer conversion, approximate equality, angle
 * wrapping, interpolation and damped following. Simple functions are checked with single calls or
 * tables of inputs. The damping tests instead run a simulation loop, feeding each returned value
 * and the velocity updated through the reference argument into the next call. Those loops check a
 * property at each step as well as the final state, because a brief overshoot could vanish by the
 * end.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(MathfTest, ConstantsAreTheEngineValues) {
    // The smallest positive denormal, about 1.4e-45, not the much larger gap between 1 and the
    // next float.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(MathfTest, RoundGoesHalfToEven) {
    struct Case {
        float value;
        float rounded;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 where floor(x + 0.5) would give 3. For -0.5 a
    // result of negative zero also passes, since it compares equal to 0. Each expected value fits
    // in an int, which keeps the cast below well defined.
    const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},    {2.5f, 2.0f},   {3.5f, 4.0f},
                          {-0.5f, 0.0f}, {-1.5f, -2.0f},  {-2.5f, -2.0f}, {2.49f, 2.0f},
                          {2.51f, 3.0f}, {-2.51f, -3.0f}, {7.0f, 7.0f},   {1e9f, 1e9f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // A plain cast of an out-of-range float or NaN is undefined behaviour, so these inputs need
    // explicit results: the nearest limit, or INT_MIN for NaN.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    // Negating INT_MIN would need 2147483648, one more than an int can hold.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithTinyAbsoluteFloor) {
    struct Case {
        float a;
        float b;
        bool equal;
    };
    // The rows bracket the tolerance. Near 1e6 a gap of 0.5 (5e-7 relative) is equal but 2 (2e-6
    // relative) is not. Next to zero a relative tolerance shrinks to nothing, so only the
    // denormal-sized floor lets 1e-45 through.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},   {0.0f, 1e-45f, true},
        {0.0f, 1e-40f, false},      {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
        {-3.0f, -3.0000001f, true}, {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments catches a tolerance scaled by just one of them.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << "symmetry " << c.a;
    }
}

TEST(MathfTest, AnglesWrapTheShortWayRound) {
    // The raw difference of 340 exceeds a half turn, so it becomes 340 - 360 = -20. An exact half
    // turn is reported as +180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, -30.0f), -30.0f);
    // The engine's LerpAngle does not wrap its result: 350 -> 10 passes through 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    // t clamps to 1, giving 350 + 20 = 370 rather than 390.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step of 30 covers the remaining 20, so the target comes back as passed in: 10, not the
    // equivalent 370 that LerpAngle yields.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RepeatPingPongAndInterpolationClamp) {
    // Unlike fmod, which would return -1, the result stays in the range from 0 up to the length.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
    // The wave rises to 3 and falls back over a period of 6: 4 is one past the peak, giving 2, and
    // 7 is one into the next period, giving 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 9.0f), 0.0f);  // no division by zero
    // The eased fraction is t * t * (3 - 2t) = 0.0625 * 2.5 = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    // A negative step moves away from the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, -0.5f), -0.5f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

TEST(MathfTest, MinMaxOfListsAndPowersOfTwo) {
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.5f}), 7.5f);
    EXPECT_EQ(Mathf::Min({3, -1, 7}), -1);
    EXPECT_EQ(Mathf::Max(std::vector<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);

    struct Case {
        int value;
        bool isPower;
        int closest;
    };
    // Zero and negative inputs give 1. The value 3 lies midway between 2 and 4 and goes up, while
    // 19 is nearer to 16 than to 32.
    const Case cases[] = {{0, false, 1},   {1, true, 1},   {3, false, 4},   {7, false, 8},
                          {19, false, 16}, {64, true, 64}, {65, false, 64}, {-8, false, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

// A camera-style follow: many small steps must approach the target monotonically,
// never pass it, and settle on it.
TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start;
        float target;
        float smoothTime;
        float deltaTime;
    };
    const Case cases[] = {{0.0f, 10.0f, 0.3f, 1.0f / 60.0f},
                          {5.0f, -3.0f, 0.1f, 1.0f / 30.0f},
                          {0.0f, 1.0f, 0.01f, 0.5f},  // step much longer than smoothTime
                          {2.0f, 2.0f, 0.2f, 0.02f}};
    for (const Case& c : cases) {
        float value = c.start;
        float velocity = 0.0f;
        // Multiplying by the direction lets the same two assertions cover rising and falling
        // motion. When start equals target, Sign(0) is 1, so the checks still apply.
        const float direction = Mathf::Sign(c.target - c.start);
        for (int step = 0; step < 600; ++step) {
            const float next = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime,
                                                 Mathf::Infinity, c.deltaTime);
            ASSERT_GE((next - value) * direction, -1e-6f) << "moved backwards at " << step;
            ASSERT_LE((next - c.target) * direction, 0.0f) << "overshot at step " << step;
            value = next;
        }
        EXPECT_NEAR(value, c.target, 1e-4f) << c.start << " -> " << c.target;
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndPausedTime) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int step = 0; step < 30; ++step) {
        // The cap allows 2 * 0.1 = 0.2 per step. Thirty steps cover about 6 of the 100 units at
        // most, so the target stays far away throughout.
        const float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.5f, 2.0f, 0.1f);
        EXPECT_LE(next - value, 2.0f * 0.1f + 1e-4f);
        value = next;
    }

    // A paused frame (deltaTime 0) sitting on the target must not poison the velocity.
    float restingVelocity = 0.0f;
    // Deriving velocity as movement over time would be 0 / 0 here, and the NaN would carry into
    // the next frame through the reference.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, restingVelocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_FALSE(std::isnan(restingVelocity));
    float movingVelocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 4.0f, movingVelocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(movingVelocity, 3.0f);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWayAcrossZero) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int step = 0; step < 300; ++step) {
        const float next =
            Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        // The short way from 350 is upward through 360, so the angle must not decrease. It settles
        // near 370 rather than 10, which is why the final check uses DeltaAngle.
        ASSERT_GE(next, angle) << "turned the long way at step " << step;
        angle = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
