/*
 * Pins down the rotation conventions: the order in which Euler angles apply, which way positive
 * angles turn, and what look, slerp and axis-angle functions return. Many tests rotate known
 * direction vectors and compare where they land, which shows axis and order mistakes more clearly
 * than raw components. Because q and -q are one rotation but compare unequal, cases where the sign
 * is not fixed go through SameRotation, which measures the angle between them. Zero-length,
 * unnormalised and gimbal-locked inputs have their own cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathPrinters.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Quaternions that are the same rotation (q or -q).
testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    // Angle ignores the overall sign of a quaternion, which operator== does not. The limit is in
    // degrees and leaves room for float rounding.
    if (Quaternion::Angle(a, b) < 0.01f) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(a) << " vs " << testing::PrintToString(b) << ", "
           << Quaternion::Angle(a, b) << " degrees apart";
}

// Where a direction ends up pins down both axes and the order of application.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The single-axis rows fix the signs: +90 pitch turns forward to down, +90 yaw turns forward
    // to right, and +90 roll turns right to up. The two-axis rows fix the order, because swapping
    // two quarter turns sends some inputs elsewhere.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::forward(), Vector3::forward()},
        // X before Y: pitch right's image is unchanged, then yaw turns it to back.
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        // Z before Y: roll turns up to left, yaw turns left to forward.
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        // Z before X: roll turns up to left, pitch leaves left alone.
        {{90, 0, 90}, Vector3::up(), Vector3::left()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected)
            << "Euler" << testing::PrintToString(c.euler) << " * "
            << testing::PrintToString(c.input);
    }
}

TEST(QuaternionTest, EulerEqualsYawTimesPitchTimesRoll) {
    const Vector3 angles[] = {{30, 45, 60}, {-70, 200, 15}, {10, -100, 170}, {89, 1, -89}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so the product reads as roll, then pitch, then yaw.
        // This ties Euler to the multiplication operator instead of to a list of directions.
        const Quaternion composed = Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) *
                                    Quaternion::Euler(0, 0, e.z);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << testing::PrintToString(e);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;  // as the engine reports it
    };
    // Reported angles wrap into one turn: -30 becomes 330 and 720.5 becomes 0.5. A pitch of 120 is
    // the same rotation as 180 - 120 = 60 with yaw and roll turned by 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, 0}, {10, 10, 0}},
        {{0, 0, 720.5f}, {0, 0, 0.5f}},
        // Pitch beyond 90 comes back as pitch below 90 with yaw and roll flipped.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        const Vector3 result = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_EQ(result, c.expected) << testing::PrintToString(c.euler);
    }
    // Straight up or down (gimbal lock) and near it: any answer is fine if it is the
    // same rotation and in range.
    const Vector3 awkward[] = {{90, 30, 0}, {-90, 0, 45},  {90, 10, 20},   {89.99f, 10, 20},
                               {270, 5, 5}, {45, 180, 90}, {-45, -170, 3}, {0.001f, 359.999f, 0}};
    for (const Vector3& e : awkward) {
        const Vector3 result = Quaternion::Euler(e).eulerAngles();
        // The upper bound is strict. Adding 360 to a tiny negative angle can round to exactly 360
        // in float, which has to come back as 0 instead.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(result[i], 0.0f) << testing::PrintToString(e);
            EXPECT_LT(result[i], 360.0f) << testing::PrintToString(e);
        }
        // At gimbal lock yaw and roll turn about the same axis, so many angle triples are equally
        // right. Converting the result back compares the rotations rather than the numbers.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(result), Quaternion::Euler(e)))
            << testing::PrintToString(e) << " -> " << testing::PrintToString(result);
    }
}

TEST(QuaternionTest, LookRotationFacesForwardWithUpAsCloseAsPossible) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // A zero forward gives no direction to face, so the result is the identity rather than NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Forward is already correct, so the up hint alone sets the roll: -90 about forward carries up
    // to right.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
              Quaternion::Euler(0, 0, -90));
    // Up parallel to forward: shortest turn from world forward.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0));
    // Only the facing direction is checked, because an up hint parallel to forward leaves the roll
    // open.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());

    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Forward need not be unit length, and up need not be perpendicular to it. The third row looks
    // almost straight down, where the up hint contributes very little.
    const Case cases[] = {{{1, 2, 3}, Vector3::up()},
                          {{-4, 0.5f, -1}, Vector3::up()},
                          {{0, -1, 0.01f}, Vector3::up()},
                          {{2, 0, 0}, {0, 1, 1}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_EQ(q * Vector3::forward(), c.forward.normalized())
            << testing::PrintToString(c.forward);
        const Vector3 up = q * Vector3::up();
        // The resulting up must be perpendicular to forward, and the next check keeps it on the
        // hint's side so the view is not upside down.
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
        // Right-handedness would flip this: right must be up x forward.
        EXPECT_EQ(q * Vector3::right(), Vector3::Cross(up, q * Vector3::forward()));
    }
}

TEST(QuaternionTest, ZeroAndUnnormalisedQuaternionsReadAsTheirRotation) {
    // The all-zero quaternion has no length to divide by, so each operation below has to treat it
    // as the identity. That includes equality: its plain dot product with the identity is 0, far
    // from the 1 of a match.
    const Quaternion zero{0, 0, 0, 0};
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(zero * v, v);
    EXPECT_EQ(zero * Quaternion::Euler(0, 90, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::Inverse(zero), Quaternion::identity());
    EXPECT_EQ(zero.eulerAngles(), Vector3::zero());
    EXPECT_EQ(zero.normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion::Angle(zero, Quaternion::identity()), 0.0f);
    EXPECT_EQ(zero, Quaternion::identity());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(zero, Quaternion::Euler(0, 90, 0), 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    EXPECT_EQ(Quaternion::RotateTowards(zero, Quaternion::Euler(0, 90, 0), 45.0f),
              Quaternion::Euler(0, 45, 0));

    // Twice the length rotates, it does not scale.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    // Without normalising, the usual rotation formula would change the vector's length. The
    // inverse has the same concern, since negating x, y and z alone inverts only a unit
    // quaternion.
    const Quaternion doubled{yaw.x * 2, yaw.y * 2, yaw.z * 2, yaw.w * 2};
    EXPECT_EQ(doubled * Vector3::forward(), Vector3::right());
    EXPECT_EQ(doubled.eulerAngles(), (Vector3{0, 90, 0}));
    EXPECT_EQ(Quaternion::Inverse(doubled) * Vector3::right(), Vector3::forward());
}

TEST(QuaternionTest, SlerpHitsEndpointsAndTakesTheShortArc) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 100, 5);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.0f), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 1.0f), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, 7.0f), b);  // clamped
    EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);

    // Half of a 90 degree turn is 45. The unclamped version at t = 2 carries on along the same arc
    // to 180.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
              Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 2.0f),
              Quaternion::Euler(0, 180, 0));
    // 270 degrees one way is 90 the other.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 270, 0), 0.5f),
                     Quaternion::Euler(0, -45, 0)));

    // A target on the far hemisphere (negative dot) is reached with its own sign, so
    // repeated slerping converges to something that compares equal to the target.
    const Quaternion farSign = Quaternion::Euler(0, 200, 0);
    // Confirms the premise: a yaw of 200 has w = cos(100°), about -0.17, so its dot with the
    // identity is negative. Without this the loops below would not exercise the sign handling.
    ASSERT_LT(Quaternion::Dot(Quaternion::identity(), farSign), 0.0f);
    Quaternion current = Quaternion::identity();
    // Each step covers a tenth of what remains, leaving 0.9^200, about 7e-10, of the arc. Ending
    // on -farSign would be the same rotation yet fail the equality check.
    for (int i = 0; i < 200; ++i) current = Quaternion::Slerp(current, farSign, 0.1f);
    EXPECT_EQ(current, farSign);
    Quaternion lerped = Quaternion::identity();
    for (int i = 0; i < 200; ++i) lerped = Quaternion::Lerp(lerped, farSign, 0.1f);
    EXPECT_EQ(lerped, farSign);
}

TEST(QuaternionTest, RotateTowardsAndAngle) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), target, 30.0f),
              Quaternion::Euler(0, 30, 0));
    // The allowed 500 degrees exceeds the 90 available, so the turn stops on the target.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), target, 500.0f), target);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), target), 90.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // Negating all four components keeps the rotation but makes the dot product with q -1, so
    // Angle has to ignore that sign.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_NE(q, negated);  // the engine's dot-product equality is sign-sensitive
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);  // no NaN from acos just above 1
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite directions have a zero cross product, so some perpendicular axis must be chosen for
    // the half turn. The last row is parallel already, and several rows use vectors that are not
    // unit length.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward(), Vector3::back()},  {Vector3::up(), Vector3::down() * 5.0f},
        {Vector3::right(), Vector3::left()},    {{0, 0, 2}, {0, 0, 7}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Both sides are normalised because the rotation matches directions, not lengths.
        EXPECT_EQ(q * c.from.normalized(), c.to.normalized())
            << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, AngleAxisInverseAndComposition) {
    // The axis has length 2, which must not affect the angle.
    const Quaternion q = Quaternion::AngleAxis(60.0f, {0, 2, 0});
    EXPECT_EQ(q, Quaternion::Euler(0, 60, 0));
    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(75.0f, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_EQ(axis, (Vector3{1, 1, 0}).normalized());
    // The identity turns about no particular axis, so a fixed one is reported. Both outputs still
    // hold the previous result, so a call that returned early without writing them would fail.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::zero()), Quaternion::identity());

    const Quaternion r = Quaternion::Euler(33, -71, 12);
    const Vector3 v{1, -2, 5};
    EXPECT_EQ(r * Quaternion::Inverse(r), Quaternion::identity());
    // Undoing a rotation must restore the vector, length included.
    EXPECT_EQ(Quaternion::Inverse(r) * (r * v), v);
    const Quaternion s = Quaternion::Euler(-5, 44, 80);
    EXPECT_EQ((r * s) * v, r * (s * v));  // rhs applies first
    Quaternion accumulated = r;
    // Compound assignment multiplies on the right, so s is applied before the rotation already
    // held.
    accumulated *= s;
    EXPECT_EQ(accumulated, r * s);
}

}  // namespace
}  // namespace engine
