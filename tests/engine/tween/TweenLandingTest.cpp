// A finished tween rests exactly on its end value (or its start where a yoyo ends coming
// back), whatever the ease and the kind of tween: start + change * eased in floats misses it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::PathType;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

// 30 frames of the virtual clock per loop.
constexpr float kDuration = 0.5f;

// Component by component: the vector types' == allows a small distance.
void ExpectExactly(float actual, float expected) {
    // EXPECT_FLOAT_EQ would accept neighbouring floats, and those near misses are what these tests
    // must catch.
    EXPECT_EQ(actual, expected);
}
void ExpectExactly(const Vector2& a, const Vector2& e) {
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
}
void ExpectExactly(const Vector3& a, const Vector3& e) {
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.z, e.z);
}
void ExpectExactly(const Color& a, const Color& e) {
    EXPECT_EQ(a.r, e.r);
    EXPECT_EQ(a.g, e.g);
    EXPECT_EQ(a.b, e.b);
    EXPECT_EQ(a.a, e.a);
}

// One way of looping a tween, with the side on which it should come to rest.
struct Loops {
    int count;
    LoopType type;
    bool endsAtStart;  // a yoyo with an even count comes back
};
// Incremental appears with a single loop only, because more loops carry the value past `end`; that
// case has its own test. Three yoyo loops go there, back and there again, so they rest on the end.
const Loops kLoops[] = {
    {1, LoopType::Restart, false}, {2, LoopType::Restart, false},     {2, LoopType::Yoyo, true},
    {3, LoopType::Yoyo, false},    {1, LoopType::Incremental, false},
};

class TweenLandingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // Three spare frames keep rounding from leaving the tween one frame short: two loops give 60 +
    // 3 = 63 frames.
    void RunPast(int loops) { Step(static_cast<int>(loops * kDuration * 60.0f) + 3); }

    /// Every ease and loop shape of a value tween from `start` to `end`.
    template <class T>
    void ExpectLandings(T start, T end) {
        // Each combination gets a new value and tween, so no landing can hide behind an earlier
        // one.
        for (const auto& ease : EnumNames(Ease{})) {
            for (const Loops& loops : kLoops) {
                SCOPED_TRACE(std::string(ease.name) + " x" + std::to_string(loops.count) + " " +
                             std::string(engine::EnumToString(loops.type)));
                // The callbacks hold a reference to this local, so the tween has to be finished
                // before the round ends.
                T value = start;
                auto tween = Tweens::To([&value] { return value; },
                                        [&value](const T& v) { value = v; }, end, kDuration);
                tween->SetEase(ease.value).SetLoops(loops.count, loops.type);
                RunPast(loops.count);
                // A failure here leaves only this helper; the calling test goes on with its next
                // pair of values.
                ASSERT_FALSE(tween->IsActive());
                ExpectExactly(value, loops.endsAtStart ? start : end);
            }
        }
    }
};

TEST_F(TweenLandingTest, ValueTweensEndExactlyOnTheirEndValueForEveryEaseAndLoop) {
    // Such decimals have no exact float form, so 10.7 + (0.3 - 10.7) need not round back to 0.3.
    // The larger start of 100.1 loses more low digits.
    ExpectLandings(10.7f, 0.3f);
    ExpectLandings(100.1f, 0.3f);
    ExpectLandings(Vector2{10.7f, -3.3f}, Vector2{0.3f, 0.1f});
    // The components differ in size and direction, so each has its own rounding error to get rid
    // of.
    ExpectLandings(Vector3{10.7f, 100.1f, -7.7f}, Vector3{0.3f, 0.3f, 1.1f});
    // A cover fading in or out lands on opacity 1 or 0.
    ExpectLandings(Color{0.9f, 0.1f, 0.7f, 0.0f}, Color{0.3f, 0.6f, 0.2f, 1.0f});
    ExpectLandings(Color{0.3f, 0.6f, 0.2f, 1.0f}, Color{0.9f, 0.1f, 0.7f, 0.0f});
}

TEST_F(TweenLandingTest, IncrementalLoopsEndOneChangePerLoopPastTheEnd) {
    float value = 10.7f;
    auto tween =
        Tweens::To([&] { return value; }, [&](const float& v) { value = v; }, 0.3f, kDuration);
    // The first loop ends on 0.3 and each of the other two adds the change of -10.4 again, so the
    // value rests near -20.5.
    tween->SetEase(Ease::OutBounce).SetLoops(3, LoopType::Incremental);
    RunPast(3);
    const float change = 0.3f - 10.7f;
    // Written as the end plus whole changes, because another grouping of the same sum could round
    // differently and fail the exact comparison.
    EXPECT_EQ(value, 0.3f + change * 2.0f);
}

TEST_F(TweenLandingTest, CompletedKilledAndSequencedTweensLandToo) {
    for (const auto& ease : EnumNames(Ease{})) {
        SCOPED_TRACE(std::string(ease.name));
        // One value for each way to finish: Complete(), Kill(true), and running out inside a
        // sequence.
        float completed = 100.1f, killed = 100.1f, sequenced = 10.7f;
        auto a = Tweens::To([&] { return completed; }, [&](const float& v) { completed = v; }, 0.3f,
                            kDuration);
        auto b = Tweens::To([&] { return killed; }, [&](const float& v) { killed = v; }, 0.3f,
                            kDuration);
        auto c = Tweens::To([&] { return sequenced; }, [&](const float& v) { sequenced = v; }, 0.3f,
                            kDuration);
        for (auto* t : {a.get(), b.get(), c.get()}) t->SetEase(ease.value);
        auto sequence = Tweens::Sequence();
        // The interval doubles the sequence to 1 s, so the tween ends while its sequence is still
        // running.
        sequence->Append(c).AppendInterval(kDuration);
        // About 0.12 s of 0.5 s, so both tweens are cut short in mid-flight.
        Step(7);
        a->Complete();
        // Passing true makes the kill go to the end value first, instead of leaving the value
        // where it was.
        b->Kill(true);
        EXPECT_EQ(completed, 0.3f);
        EXPECT_EQ(killed, 0.3f);
        // 7 + 33 = 40 frames: past the tween's end at 30, before the sequence's end at 60.
        RunPast(1);
        EXPECT_EQ(sequenced, 0.3f);
        EXPECT_TRUE(sequence->IsActive());  // the interval still runs
        // Brings the count to 73 frames, so the sequence finishes before the locals its callbacks
        // refer to go away.
        RunPast(1);
    }
}

TEST_F(TweenLandingTest, YoyoSequencesBringTheirTweensBackExactly) {
    for (const auto& ease : EnumNames(Ease{})) {
        SCOPED_TRACE(std::string(ease.name));
        float there = 10.7f, back = 100.1f;
        auto a =
            Tweens::To([&] { return there; }, [&](const float& v) { there = v; }, 0.3f, kDuration);
        auto b =
            Tweens::To([&] { return back; }, [&](const float& v) { back = v; }, 0.3f, kDuration);
        a->SetEase(ease.value);
        b->SetEase(ease.value);
        auto once = Tweens::Sequence();
        // The loops belong to the sequence, not to the tween inside, so the tween is played
        // backwards by its parent on every second pass.
        once->Append(a).SetLoops(3, LoopType::Yoyo);
        auto twice = Tweens::Sequence();
        twice->Append(b).SetLoops(2, LoopType::Yoyo);
        // 93 frames cover the three loops. The other sequence ends after 60 and must keep its
        // value for the rest.
        RunPast(3);
        ASSERT_FALSE(once->IsActive());
        ASSERT_FALSE(twice->IsActive());
        // An odd number of passes ends on the end value, an even number on the start.
        EXPECT_EQ(there, 0.3f);
        EXPECT_EQ(back, 100.1f);
    }
}

TEST_F(TweenLandingTest, PathTweensEndExactlyOnTheirLastPointForEveryEaseAndPathType) {
    const Vector3 start{10.7f, 3.3f, -1.1f};
    const Vector3 last{5.5f, 0.1f, 100.1f};
    // The start is left out, since the path takes it from `pos`. The Bezier list below names it,
    // as a cubic segment needs four points: two ends and two controls between them.
    const std::vector<Vector3> throughPoints = {Vector3{0.3f, 7.9f, 2.2f}, last};
    const std::vector<Vector3> bezierPoints = {start, Vector3{0.3f, 7.9f, 2.2f},
                                               Vector3{-4.4f, 1.7f, 60.3f}, last};
    for (PathType type : {PathType::Linear, PathType::CatmullRom, PathType::CubicBezier}) {
        for (const auto& ease : EnumNames(Ease{})) {
            for (const Loops& loops : kLoops) {
                if (loops.type == LoopType::Incremental) continue;  // paths restart or yoyo
                SCOPED_TRACE(std::string(engine::EnumToString(type)) + " " +
                             std::string(ease.name) + " x" + std::to_string(loops.count) + " " +
                             std::string(engine::EnumToString(loops.type)));
                Vector3 pos = start;
                // With false as the fourth argument, kDuration is a time and not a speed, so
                // RunPast() fits paths of any length.
                auto tween = engine::TweenPath(
                    type == PathType::CubicBezier ? bezierPoints : throughPoints, kDuration, false,
                    type, engine::PathMode::Ignore, 7, [&pos] { return pos; },
                    [&pos](const Vector3& p) { pos = p; });
                tween->SetEase(ease.value).SetLoops(loops.count, loops.type);
                RunPast(loops.count);
                ASSERT_FALSE(tween->IsActive());
                // Reaching the last point exactly also means that the curve's own arithmetic
                // leaves no trace in the resting position.
                ExpectExactly(pos, loops.endsAtStart ? start : last);
            }
        }
    }
}

TEST_F(TweenLandingTest, ClosedPathComesHomeExactly) {
    const Vector3 start{10.7f, 3.3f, -1.1f};
    Vector3 pos = start;
    // Neither listed point is the start; the path begins at `pos`, and closing it adds the way
    // back there.
    auto tween = engine::TweenPath(
        {Vector3{0.3f, 7.9f, 2.2f}, Vector3{5.5f, 0.1f, 100.1f}}, kDuration, false,
        PathType::CatmullRom, engine::PathMode::Ignore, 5, [&] { return pos; },
        [&](const Vector3& p) { pos = p; });
    // OutBounce reaches its end value and leaves it again several times, so what counts is where
    // it finally rests.
    tween->SetCloseLoop().SetEase(Ease::OutBounce);
    RunPast(1);
    ExpectExactly(pos, start);
}

}  // namespace
