/*
 * Checks vector equality, normalisation, angles, projection, interpolation, damped motion and
 * indexing, mostly on Vector3 with smaller checks for Vector2 and Vector4. Many expected values go
 * through the vectors' own operator==, which accepts a small distance, so tests that need exact
 * results compare components or squared length instead. The equality test comes first and sets out
 * that tolerance. The damping test carries position and velocity from step to step and checks
 * progress along the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathPrinters.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

TEST(VectorTest, EqualityIsTheEnginesSquaredDistanceRule) {
    // The limit is a distance of 1e-5, tested on squares: 9e-6 squared is 8.1e-11, under 1e-10,
    // while 1.1e-5 squared is 1.21e-10.
    EXPECT_EQ(Vector3::zero(), (Vector3{9e-6f, 0.0f, 0.0f}));
    EXPECT_NE(Vector3::zero(), (Vector3{1.1e-5f, 0.0f, 0.0f}));
    EXPECT_EQ((Vector3{6e-6f, 6e-6f, 0.0f}), Vector3::zero());  // 7.2e-11 < 1e-10
    // Each component alone would pass, but the rule uses their combined distance.
    EXPECT_NE((Vector3{8e-6f, 8e-6f, 0.0f}), Vector3::zero());  // 1.28e-10
    EXPECT_EQ(Vector2::zero(), (Vector2{9e-6f, 0.0f}));
    EXPECT_NE(Vector2::zero(), (Vector2{1.1e-5f, 0.0f}));
}

TEST(VectorTest, NormalizedIsZeroBelowTheEpsilonLength) {
    EXPECT_EQ((Vector3{3.0f, 0.0f, 4.0f}).normalized(), (Vector3{0.6f, 0.0f, 0.8f}));
    // Comparing the squared length with 0 demands an exact zero, where operator== would also
    // accept a tiny leftover.
    EXPECT_EQ((Vector3{1e-6f, 0.0f, 0.0f}).normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector3::zero().normalized().sqrMagnitude(), 0.0f);  // no NaN from 0 / 0
    Vector3 v{0.0f, 5.0f, 0.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::up());
    EXPECT_EQ((Vector2{1e-6f, 0.0f}).normalized().sqrMagnitude(), 0.0f);
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    // Each axis is the cross product of the next two in the cycle right, up, forward. Swapping the
    // operands would flip the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(VectorTest, AngleIsGuardedAgainstZeroAndRounding) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    // The first two rows fall under the length guard and report 0. At 1e-8 the product of lengths
    // is still above it, so the real angle comes back.
    const Case cases[] = {
        {Vector3::zero(), Vector3::up(), 0.0f},
        {{1e-16f, 0.0f, 0.0f}, Vector3::up(), 0.0f},
        {{1e-8f, 0.0f, 0.0f}, Vector3::up(), 90.0f},  // the guard is on |a||b| < 1e-15 only
        {Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::left() * 3.0f, 180.0f},
        {{0.3f, 0.4f, 0.5f}, {0.3f, 0.4f, 0.5f}, 0.0f},  // dot / norms may exceed 1
        {{1, 1, 0}, {1, 0, 0}, 45.0f},
    };
    for (const Case& c : cases) {
        const float angle = Vector3::Angle(c.from, c.to);
        EXPECT_FALSE(std::isnan(angle));
        // The wide tolerance is deliberate: near 1, acos magnifies rounding, and an error of 6e-8
        // in the cosine already gives about 0.02 degrees.
        EXPECT_NEAR(angle, c.degrees, 0.05f) << testing::PrintToString(c.from);
    }
    // The sign depends on the axis: seen about up, turning from forward to right is positive and
    // to left negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f,
                1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f,
                1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f, 0.0f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-3f);
}

TEST(VectorTest, MoveTowardsLandsExactlyAndNeverOvershoots) {
    const Vector3 target{3.0f, 4.0f, 0.0f};
    // The target is 5 away, so one unit along the line is (3/5, 4/5, 0).
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 1.0f), (Vector3{0.6f, 0.8f, 0.0f}));
    // The remaining gap is about 0.14, less than the step, so the target itself must be returned.
    // Components are compared exactly because operator== would hide a small miss.
    const Vector3 landed = Vector3::MoveTowards({2.9f, 3.9f, 0.0f}, target, 1.0f);
    EXPECT_EQ(landed.x, target.x);  // exactly, so "arrived" checks pass
    EXPECT_EQ(landed.y, target.y);
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);  // no 0 / 0
    // A negative step backs away from the target along the same line.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, -1.0f), (Vector3{-0.6f, -0.8f, 0.0f}));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), {0.0f, 2.0f}, 0.5f), (Vector2{0.0f, 0.5f}));
}

TEST(VectorTest, ProjectionsReflectionAndClamp) {
    // The direction is not unit length: 15 / 25 * 5 = 3, so the division by its squared length
    // matters.
    EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 5, 0}), (Vector3{0, 3, 0}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), (Vector3{2, 0, 4}));
    // A zero normal defines no plane, so the vector is returned unchanged, where Project returns
    // zero.
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::zero()), (Vector3{2, 3, 4}));
    // v - 2 * dot * n with a dot of -1 flips the y component and leaves x alone.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), (Vector3{0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), (Vector3{0, 1, 0}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 6}), (Vector3{1, 4, 3}));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one() * 2);
}

TEST(VectorTest, SlerpTurnsDirectionAndBlendsLength) {
    const float half = std::sqrt(0.5f);
    // Direction and length blend separately: halfway round is 45 degrees, and the length is (2 +
    // 4) / 2 = 3.
    EXPECT_EQ(Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward() * 4.0f, 0.5f),
              (Vector3{half * 3.0f, 0.0f, half * 3.0f}));
    EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 0.0f), Vector3::right());
    EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 1.0f), Vector3::up());
    EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 3.0f), Vector3::up());  // clamped
    // Opposite directions still turn (through some perpendicular) instead of collapsing.
    const Vector3 middle = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    // No particular perpendicular is required, so only the length and the right angle to the start
    // are checked. A straight blend would pass through zero here.
    EXPECT_NEAR(middle.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(middle, Vector3::right()), 0.0f, 1e-5f);
    // A zero end has no direction: plain blend.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero(), Vector3::up() * 2.0f, 0.5f), Vector3::up());
}

TEST(VectorTest, RotateTowardsLimitsTurnAndLengthChange) {
    const float half = std::sqrt(0.5f);
    // The limit is in radians, so this is half of the quarter turn. The last argument separately
    // limits the change in length.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4.0f, 0.0f),
              (Vector3{half, 0.0f, half}));
    // Ten radians is more than the turn needs, so the direction arrives, while the length may grow
    // by only 1 of the 2 units remaining.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, 10.0f, 1.0f),
              Vector3::right() * 2.0f);
    // A zero start has no direction to turn from, so it takes the target's direction and grows by
    // the length limit.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::zero(), Vector3::right() * 3.0f, 1.0f, 1.0f),
              Vector3::right());
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershootAndCapsSpeed) {
    // Motion starts at the origin, so the target vector is also the direction of travel. The dot
    // product in the loop therefore turns positive once the position passes the target.
    const Vector3 target{4.0f, -2.0f, 10.0f};
    Vector3 position = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    float previousDistance = Vector3::Distance(position, target);
    for (int step = 0; step < 600; ++step) {
        position =
            Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // Distance must not grow beyond rounding slack, which catches oscillation that the final
        // comparison would miss.
        const float distance = Vector3::Distance(position, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "moved away at step " << step;
        // Starting at rest the path is straight: never beyond the target along the line.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-5f) << "overshot at " << step;
        previousDistance = distance;
    }
    EXPECT_EQ(position, target);

    Vector3 slowVelocity = Vector3::zero();
    const Vector3 moved =
        Vector3::SmoothDamp(Vector3::zero(), target * 100.0f, slowVelocity, 0.5f, 3.0f, 0.1f);
    // The target is over 1000 units away, so the speed cap decides the step: at most 3 * 0.1 =
    // 0.3.
    EXPECT_LE(moved.magnitude(), 0.3f + 1e-4f);

    Vector2 position2 = Vector2::zero();
    Vector2 velocity2 = Vector2::zero();
    for (int step = 0; step < 600; ++step) {
        position2 = Vector2::SmoothDamp(position2, {1.0f, 1.0f}, velocity2, 0.1f, Mathf::Infinity,
                                        1.0f / 60.0f);
        ASSERT_LE(position2.x, 1.0f);
    }
    EXPECT_EQ(position2, Vector2::one());
}

TEST(VectorTest, ConversionsBetweenDimensions) {
    // Widening fills z with 0, and narrowing below drops z.
    const Vector3 fromTwo = static_cast<Vector3>(Vector2{1.0f, 2.0f});
    EXPECT_EQ(fromTwo.x, 1.0f);
    EXPECT_EQ(fromTwo.y, 2.0f);
    EXPECT_EQ(fromTwo.z, 0.0f);
    const Vector2 fromThree = Vector2(Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(fromThree, (Vector2{1.0f, 2.0f}));
    const Vector4 point = Vector4::From({1, 2, 3}, 1.0f);
    EXPECT_EQ(point.w, 1.0f);
    EXPECT_EQ(static_cast<Vector3>(point), (Vector3{1, 2, 3}));
}

TEST(VectorTest, IndexOperatorsAndCompoundAssignment) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    // Indexing yields a writable reference, so the sum becomes 1 + 2 + 9 = 12.
    v[2] = 9.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 12.0f);
    // Traced from (1, 2, 9): adding one gives (2, 3, 10), doubling (4, 6, 20), subtracting up (4,
    // 5, 20), halving (2, 2.5, 10).
    v += Vector3::one();
    v *= 2.0f;
    v -= Vector3::up();
    v /= 2.0f;
    EXPECT_EQ(v, (Vector3{2.0f, 2.5f, 10.0f}));
    EXPECT_EQ(-v, (Vector3{-2.0f, -2.5f, -10.0f}));
    Vector4 w{1, 2, 3, 4};
    w[3] = 0.0f;
    EXPECT_EQ(w.w, 0.0f);
    Vector2 u{1, 2};
    u[1] = 5.0f;
    // Multiplying two vectors works per component; it is not a dot product.
    EXPECT_EQ(u * (Vector2{2, 2}), (Vector2{2, 10}));
}

}  // namespace
}  // namespace engine
