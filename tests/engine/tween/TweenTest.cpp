// Tweens on the virtual clock (1/60 s a frame): clocks, delay, loops,
// sequences, kill rules, targets.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

// One step of the virtual clock, also used as a tolerance: values and times land on whole frames,
// so a check may be off by one.
constexpr float kFrame = 1.0f / 60.0f;

// Launches the engine anew for each test. A test then builds its tweens, moves the clock by hand
// with Step or StepSeconds, and reads the plain variables the tweens write to, so no real time
// passes and the results repeat exactly.
class TweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // A linear float tween over `value`.
    std::shared_ptr<engine::Tweener<float>> Linear(float& value, float end, float duration) {
        // Both lambdas refer to the caller's variable, so it has to stay alive for as long as the
        // tween is being stepped.
        auto t = Tweens::To([&value] { return value; }, [&value](const float& v) { value = v; },
                            end, duration);
        // Linear keeps the expected values simple: half the time is half the way. Without it the
        // default ease would give 0.75 at the midpoint.
        t->SetEase(Ease::Linear);
        return t;
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 0.125 s is
    // 7.5 frames and gives 8. Several tests add one more frame on top so that rounding can't leave
    // a tween just short of its end.
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
    // Both Exception and Error entries count; anything milder in the log is ignored.
    bool HasExceptionLog() const {
        for (const auto& e : logs.Entries())
            if (e.type == engine::LogType::Exception || e.type == engine::LogType::Error)
                return true;
        return false;
    }
};

// Two equal tweens differ only in which clock they follow, so whatever separates them comes from
// the time scale.
TEST_F(TweenTest, ScaledTweenHoldsAtTimeScaleZeroWhileUnscaledOneRuns) {
    float scaled = 0.0f, real = 0.0f;
    auto a = Linear(scaled, 1.0f, 0.5f);
    auto b = Linear(real, 1.0f, 0.5f);
    b->SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);
    // 15 frames are 0.25 s of real time, half of the 0.5 s tween, while the scaled clock has not
    // moved at all.
    Step(15);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-3f);
    // This makes 31 frames in all, one more than the 30 that half a second takes.
    Step(16);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(a->IsActive());
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    // Back to normal speed the scaled one runs its full half second.
    engine::Time::SetTimeScale(1.0f);
    // The frozen frames must not have counted: 15 frames at normal speed bring the scaled tween to
    // 0.5, with the other half still to run.
    Step(Frames(0.25f));
    EXPECT_NEAR(scaled, 0.5f, kFrame);
    EXPECT_TRUE(a->IsActive());
}

TEST_F(TweenTest, HalfTimeScaleHalvesScaledSpeed) {
    float value = 0.0f;
    Linear(value, 1.0f, 1.0f);
    engine::Time::SetTimeScale(0.5f);
    Step(61);  // the scale applies from the first step
    // 61 frames at half speed are about 0.508 s of a one second tween, which lies within a frame
    // of 0.5.
    EXPECT_NEAR(value, 0.5f, kFrame);
}

// The end value is absolute, but the start value is read through the getter only when the delay
// has run out. A change made during the delay therefore shifts the start and not the end.
TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    float value = 0.0f;
    int starts = 0;
    auto t = Linear(value, 10.0f, 0.5f);
    t->SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(Frames(0.25f));
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // A tween that is waiting out its delay already counts as playing, though OnStart has not
    // fired.
    EXPECT_TRUE(t->IsPlaying());
    value = 4.0f;  // moved by someone else during the delay
    // With the extra frame this is 31 frames, just past the 0.5 s delay, so the start value has
    // been taken.
    Step(Frames(0.25f) + 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t->StartValue(), 4.0f);
    Step(Frames(0.25f));
    // About 0.27 s of the 0.5 s have run, so the value is near 4 + 6 x 0.53 = 7.2. The tolerance
    // covers the extra frame.
    EXPECT_NEAR(value, 7.0f, 0.3f);
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t->IsActive());
}

// Runs the same two loops with each loop type. All three agree in the first loop and part ways in
// the second, which is where the table's numbers apply.
TEST_F(TweenTest, LoopTypesShapeEachLoop) {
    struct Case {
        LoopType type;
        float atThreeQuarters;  // 0.375 s into two loops of 0.25 s
        // Restart ends on the end value, Yoyo is back at the start, and Incremental has added the
        // distance of 1 a second time.
        float final;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.5f, 0.0f},
        {LoopType::Incremental, 1.5f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        float value = 0.0f;
        std::vector<std::string> calls;
        auto t = Linear(value, 1.0f, 0.25f);
        t->SetLoops(2, c.type)
            .OnStart([&] { calls.push_back("start"); })
            .OnStepComplete([&] { calls.push_back("step"); })
            .OnComplete([&] { calls.push_back("complete"); })
            .OnKill([&] { calls.push_back("kill"); });
        // 0.125 s rounds up to 8 frames, which puts the value at 0.533 rather than 0.5; the 0.05
        // tolerance allows for it.
        Step(Frames(0.125f));
        EXPECT_NEAR(value, 0.5f, 0.05f);
        // 23 frames are 1.53 loops: Restart reads 0.53, Yoyo 1 - 0.53 = 0.47, and Incremental 1 +
        // 0.53 = 1.53.
        Step(Frames(0.25f));
        EXPECT_NEAR(value, c.atThreeQuarters, 0.05f);
        Step(Frames(0.125f) + 1);
        EXPECT_FLOAT_EQ(value, c.final);
        // OnStart fires once and not per loop. The last loop still reports its own step before the
        // tween completes, and the kill callback comes last even when the tween ends by itself.
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
        EXPECT_EQ(t->CompletedLoops(), 2);
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingUntilKilled) {
    float value = 0.0f;
    int steps = 0;
    auto t = Linear(value, 1.0f, 0.5f);
    t->SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 10.25 s hold 20 full loops of 0.5 s and half of the 21st, hence 20 step callbacks and a
    // value near 0.5.
    StepSeconds(10.25);
    EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    // A loop count of -1 has no end, and the duration says so with infinity instead of a large
    // number.
    EXPECT_TRUE(std::isinf(t->Duration()));
    t->Kill();
    EXPECT_FALSE(t->IsActive());
}

// Kill(true) first jumps to the end value and fires OnComplete; Kill(false) leaves the value where
// it is. OnKill fires once either way.
TEST_F(TweenTest, KillWithOrWithoutComplete) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        float value = 0.0f;
        int completes = 0, kills = 0;
        auto t = Linear(value, 1.0f, 1.0f);
        t->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Step(Frames(0.5f));
        // The value is kept because a kill without completion has to leave exactly this number
        // behind, not merely one close to 0.5.
        const float mid = value;
        EXPECT_NEAR(mid, 0.5f, 0.02f);
        t->Kill(complete);
        EXPECT_FALSE(t->IsActive());
        EXPECT_FLOAT_EQ(value, complete ? 1.0f : mid);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        // A full second would be enough to finish the tween if it were still being updated.
        Step(Frames(1.0f));
        EXPECT_FLOAT_EQ(value, complete ? 1.0f : mid);  // a killed tween never moves again
        t->Kill(true);                                  // and ignores further control
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
    }
}

// Complete is called without a single Step, while the 3 s delay is still ahead. It skips the delay
// but still fires OnStart before the end, so code that pairs start with complete sees both.
TEST_F(TweenTest, CompleteBeforeStartJumpsToTheEnd) {
    float value = 2.0f;
    int starts = 0, completes = 0;
    auto t = Linear(value, 5.0f, 1.0f);
    t->SetDelay(3.0f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    t->Complete();
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
}

// Pausing stops progress without ending the tween: it is no longer playing but stays active, and
// so can be resumed.
TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float value = 0.0f;
    auto t = Linear(value, 1.0f, 1.0f);
    Step(Frames(0.25f));
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    const float held = value;
    // Half a second passes while paused. Had it counted, the value would be about 0.75.
    Step(30);
    EXPECT_FLOAT_EQ(value, held);
    t->Play();
    // 15 frames before the pause and 46 after it make 61, just over the one second duration.
    Step(Frames(0.75f) + 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// Append puts an item at the end of the timeline, Join starts one together with the item before
// it, and Insert places one at a fixed time. Here a runs 0 to 0.5, b 0 to 0.25, d 0.25 to 0.5,
// then a gap to 0.75, the callback, and c until 1.25.
TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::pair<std::string, float>> marks;
    // Notes the scaled time of each call. The expected times count from zero, so the sequence has
    // to be built before the test takes any step.
    auto mark = [&](std::string what) {
        marks.emplace_back(std::move(what), engine::Time::time());
    };
    auto ta = Linear(a, 1.0f, 0.5f);
    ta->OnStart([&] { mark("a start"); }).OnComplete([&] { mark("a end"); });
    auto tb = Linear(b, 1.0f, 0.25f);
    tb->OnComplete([&] { mark("b end"); });
    auto tc = Linear(c, 1.0f, 0.5f);
    tc->OnStart([&] { mark("c start"); }).OnComplete([&] { mark("c end"); });
    auto td = Linear(d, 1.0f, 0.25f);
    td->OnStart([&] { mark("d start"); });
    auto seq = Tweens::Sequence();
    seq->Append(ta).Join(tb).AppendInterval(0.25f).AppendCallback([&] { mark("callback"); });
    seq->Append(tc).Insert(0.25f, td);
    seq->OnComplete([&] { mark("sequence end"); });
    // The inserted tween ends at 0.5 s, inside the timeline, and so adds nothing to the length.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    EXPECT_TRUE(ta->IsNested());
    ta->Kill();  // nested tweens answer to their sequence only
    EXPECT_TRUE(ta->IsActive());

    StepSeconds(1.5);
    // Where two marks share a time their order still matters: b ends before d starts, the callback
    // runs before c starts, and c ends before the sequence does.
    const std::vector<std::pair<std::string, float>> expected = {
        {"a start", 0.0f},   {"b end", 0.25f},   {"d start", 0.25f}, {"a end", 0.5f},
        {"callback", 0.75f}, {"c start", 0.75f}, {"c end", 1.25f},   {"sequence end", 1.25f}};
    // The loop below indexes both lists with one counter, so a difference in length must stop the
    // test here.
    ASSERT_EQ(marks.size(), expected.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].first, expected[i].first);
        EXPECT_NEAR(marks[i].second, expected[i].second, kFrame * 1.5f) << marks[i].first;
    }
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_FALSE(seq->IsActive());
}

// The callback takes no time, so one loop is 0.5 s long and the callback sits at its very end.
TEST_F(TweenTest, RestartingSequenceRewindsItsTweensAndRepeatsCallbacks) {
    float value = 0.0f;
    int callbacks = 0;
    auto seq = Tweens::Sequence();
    seq->Append(Linear(value, 1.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
    seq->SetLoops(2, LoopType::Restart);
    // 45 frames are one and a half loops: the callback has run once, and the tween has been
    // rewound and is halfway again.
    Step(Frames(0.75f));
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(value, 0.5f, 0.05f);  // second loop, from the start again
    Step(Frames(0.25f) + 1);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    float value = 0.0f;
    auto seq = Tweens::Sequence();
    // SetLoops applies to the sequence that Append returns, not to the tween inside it. The nested
    // tween runs backwards because its whole timeline does.
    seq->Append(Linear(value, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Step(Frames(0.5f));
    EXPECT_NEAR(value, 1.0f, 0.05f);
    // A quarter second into the way back, halfway from 1 to 0.
    Step(Frames(0.25f));
    EXPECT_NEAR(value, 0.5f, 0.05f);
    Step(Frames(0.25f) + 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget) {
    auto a = engine::GameObject::Create("A");
    auto b = engine::GameObject::Create("B");
    auto ta1 = engine::TweenLocalScale(a->transform(), 2.0f, 1.0f);
    auto ta2 = engine::TweenLocalPosition(a->transform(), {1, 2, 3}, 1.0f);
    auto tb = engine::TweenLocalScale(b->transform(), 2.0f, 1.0f);
    Step(10);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    // The target is the transform, so the scale and the position tween both match, and the result
    // is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a->transform()));
    EXPECT_FALSE(ta1->IsActive());
    EXPECT_FALSE(ta2->IsActive());
    EXPECT_TRUE(tb->IsActive());
    const auto scaleA = a->transform().localScale();
    // With the earlier 10 frames this is 80, past the one second of B's tween. B reaches its end
    // while A keeps the scale it had when killed.
    Step(70);
    EXPECT_EQ(a->transform().localScale(), scaleA);
    EXPECT_EQ(b->transform().localScale(), (engine::Vector3{2, 2, 2}));
    // By id, and everything.
    float x = 0;
    Linear(x, 1, 1)->SetId("fade");
    Linear(x, 1, 1);
    // B's tween has finished by now, so only the two tweens just made are active and the counts go
    // from 2 to 1 to 0.
    EXPECT_EQ(Tweens::KillById("fade"), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Covers two ways to lose an object: one tween knows its target, the other reaches the object only
// inside its setter. Both must end without firing OnComplete and without an error in the log.
TEST_F(TweenTest, TweenOfADestroyedTargetIsKilledSilently) {
    auto go = engine::GameObject::Create("Popup");
    int completes = 0;
    auto watched = engine::TweenLocalScale(go->transform(), 0.0f, 1.0f);
    watched->OnComplete([&] { ++completes; });
    // A tween without a target whose setter reaches the destroyed object.
    auto ref = go;
    float dummy = 0;
    auto blind = Tweens::To([&] { return dummy; },
                            [ref](const float& v) {
                                ref->transform().SetLocalPosition({v, 0, 0});
                            },
                            5.0f, 1.0f);
    // Both tweens must already be running when the object goes away.
    Step(5);
    engine::Destroy(go);
    // Leaves time for the destruction to take effect and for the tweens to be updated after it.
    Step(2);
    EXPECT_FALSE(watched->IsActive());
    EXPECT_FALSE(blind->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(HasExceptionLog());
}

TEST_F(TweenTest, OutBackScaleOvershootsThenSettlesOnRealTime) {
    auto go = engine::GameObject::Create("Content");
    go->transform().SetLocalScale(engine::Vector3::zero());
    auto t = engine::TweenLocalScale(go->transform(), 1.0f, 0.12f);
    t->SetEase(Ease::OutBack).SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);
    float peak = 0.0f;
    // Goes frame by frame because the overshoot lies between start and end and would be missed by
    // one long step. 0.12 s take 8 frames, so 10 are enough to finish.
    for (int i = 0; i < 10; ++i) {
        Step();
        peak = std::max(peak, go->transform().localScale().x);
    }
    EXPECT_GT(peak, 1.01f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
    EXPECT_FALSE(t->IsActive());
}

// At half time OutQuad gives 1 - 0.5 x 0.5 = 0.75, while the two linear tweens are simply halfway.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndVectorAndColourTweensInterpolate) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    engine::Vector2 v2{0, 0};
    Tweens::To([&] { return v2; }, [&](const engine::Vector2& v) { v2 = v; }, engine::Vector2{2, 4},
               1.0f)
        ->SetEase(Ease::Linear);
    engine::Color color = engine::Color::black();
    Tweens::To([&] { return color; }, [&](const engine::Color& c) { color = c; },
               engine::Color{2, 0, 0, 0}, 1.0f)
        ->SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(value, 0.75f, 0.02f);
    EXPECT_NEAR(v2.x, 1.0f, 0.03f);
    EXPECT_NEAR(v2.y, 2.0f, 0.06f);
    // Red goes from 0 to 2, so halfway is 1; with the end clamped to 1 it would read 0.5. Alpha
    // goes from black's 1 down to 0.
    EXPECT_NEAR(color.r, 1.0f, 0.03f);  // channels are not clamped
    EXPECT_NEAR(color.a, 0.5f, 0.02f);
}

// An exception from OnComplete must not leave the tween half finished: it still becomes inactive
// and OnKill still fires.
TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenStillEnds) {
    float value = 0.0f;
    int kills = 0;
    auto t = Linear(value, 1.0f, 0.1f);
    t->OnComplete([] { throw engine::InvalidOperationException("boom"); }).OnKill([&] { ++kills; });
    Step(10);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrameAndStateResetsOnRelaunch) {
    float a = 0, b = 0;
    std::shared_ptr<engine::Tweener<float>> second;
    Linear(a, 1.0f, 0.09f)->OnComplete([&] { second = Linear(b, 1.0f, 1.0f); });
    // 0.09 s are 5.4 frames, so the first tween ends on the sixth step and its callback makes the
    // second one during that update. The new tween is not advanced in the same frame, which is why
    // b is still 0.
    Step(6);
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(1);
    EXPECT_GT(b, 0.0f);
    // The second tween has most of its second left and the test still holds a pointer to it, yet
    // the relaunch must clear it from the active tweens.
    Relaunch();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ImageFillOnRealTimeRunsAtTimeScaleZeroAndOutBounceEndsExactly) {
    auto go = engine::GameObject::Create("Bar");
    auto image = go->AddComponent<engine::ui::Image>();
    image->SetFillAmount(0.0f);
    engine::TweenFillAmount(*image, 1.0f, 0.5f)->SetEase(Ease::OutBounce).SetIgnoreTimeScale(true);
    engine::Time::SetTimeScale(0);
    Step(Frames(0.25f));
    // OutBounce is at about 0.77 at half time, so the bar is neither empty nor full here.
    EXPECT_GT(image->fillAmount(), 0.0f);
    EXPECT_LT(image->fillAmount(), 1.0f);
    Step(Frames(0.3f));
    EXPECT_EQ(image->fillAmount(), 1.0f);  // exactly the end value
}

// Both punches act on one transform at the same time, one on its rotation and one on its scale.
// Each swing shrinks with the time left: 0.75 of the strength at a quarter of the way, 0.25 at
// three quarters.
TEST_F(TweenTest, PunchesSwingAboutTheStartWithShrinkingSwingsAndEndOnIt) {
    // Two half-waves over one second, each smaller: +, -, then exactly the start.
    auto go = engine::GameObject::Create("Root");
    const auto start = engine::Quaternion::Euler(0.0f, 30.0f, 0.0f);
    go->transform().SetLocalRotation(start);
    go->transform().SetLocalScale(engine::Vector3::one());
    engine::TweenPunchRotation(go->transform(), {0.0f, 10.0f, 0.0f}, 1.0f, 2, 1.0f)
        ->SetIgnoreTimeScale();
    engine::TweenPunchScale(go->transform(), {1.0f, 1.0f, 1.0f}, 1.0f, 2, 1.0f)
        ->SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);  // a punch set to ignore it plays on
    Step(Frames(0.25f));
    EXPECT_NEAR(go->transform().localEulerAngles().y, 37.5f, 0.1f);  // 30 + 10 x 0.75
    EXPECT_NEAR(go->transform().localScale().x, 1.75f, 0.01f);
    Step(Frames(0.5f));
    EXPECT_NEAR(go->transform().localEulerAngles().y, 30.0f - 2.5f, 0.1f);  // 30 - 10 x 0.25
    Step(Frames(0.3f));
    // Compares rotations by the angle between them, which does not depend on how the Euler angles
    // happen to be written.
    EXPECT_LT(engine::Quaternion::Angle(go->transform().localRotation(), start), 1e-3f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

}  // namespace
