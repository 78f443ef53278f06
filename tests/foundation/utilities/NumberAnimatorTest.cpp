#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/utilities/Countdown.h"
#include "foundation/utilities/NumberAnimator.h"
#include "support/EngineTest.h"

namespace {

/// A stand-in text widget.
class Label : public engine::Component {
public:
    void SetText(const std::string& t) { text = t; }
    std::string text;
};

class NumberAnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        engine::Time::SetTimeScale(0);  // every count below runs on real time alone
    }
    // The callback captures the fixture, so an animator made here must not outlive the test. Texts
    // are appended in the order they are written, which lets a test check the whole history.
    NumberAnimator Make(float duration) {
        return NumberAnimator([this](const std::string& t) { shown.push_back(t); }, duration);
    }
    std::vector<std::string> shown;
};

TEST_F(NumberAnimatorTest, InitializeShowsTheFormattedValueAtOnce) {
    auto animator = Make(1.0f);
    animator.InitializeValue(1234567);
    // No frame has been stepped yet, so the text must come from InitializeValue itself, and
    // exactly once.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), "1,234,567");
    engine::Culture::SetCurrent("de-DE");
    EXPECT_EQ(NumberAnimator::DefaultFormatter(-9876), "-9.876");
}

TEST_F(NumberAnimatorTest, CountsLinearlyOnRealTimeToTheNewValue) {
    auto animator = Make(1.0f);
    animator.InitializeValue(0);
    animator.UpdateValue(1000);
    // UpdateValue only starts the count; the number moves once frames run.
    EXPECT_EQ(animator.Value(), 0);
    StepSeconds(0.25);
    EXPECT_NEAR(animator.Value(), 250, 1);
    StepSeconds(0.25);
    EXPECT_NEAR(animator.Value(), 500, 1);
    EXPECT_EQ(shown.back(), NumberAnimator::DefaultFormatter(animator.Value()));
    // The steps add up to 1.1 s, past the 1 s duration, so the value has to stop at its target and
    // not overshoot.
    StepSeconds(0.6);
    EXPECT_EQ(animator.Value(), 1000);
    EXPECT_EQ(shown.back(), "1,000");
    EXPECT_FALSE(animator.IsAnimating());
}

TEST_F(NumberAnimatorTest, ANewCountContinuesFromTheNumberShown) {
    auto animator = Make(1.0f);
    animator.InitializeValue(0);
    animator.UpdateValue(100);
    StepSeconds(0.5);
    // The second count starts near 50 and takes a full duration of its own, so half a second later
    // it stands near 25.
    const int midway = animator.Value();
    ASSERT_NEAR(midway, 50, 1);
    animator.UpdateValue(0);
    StepSeconds(0.5);
    EXPECT_NEAR(animator.Value(), midway / 2, 1) << "counts down from where it stood";
    StepSeconds(0.6);
    EXPECT_EQ(animator.Value(), 0);
    // Had the first count gone on beside the second, its final text would turn up in the history.
    for (const auto& text : shown)
        EXPECT_NE(text, "100") << "the first count's end is never applied";
}

TEST_F(NumberAnimatorTest, CountStopsWithItsAnimatorAndWithItsWidget) {
    {
        // The inner scope destroys the animator 0.2 s into a 1 s count, while updates are still
        // due.
        auto animator = Make(1.0f);
        animator.UpdateValue(100);
        StepSeconds(0.2);
    }
    const auto count = shown.size();
    StepSeconds(1.0);
    EXPECT_EQ(shown.size(), count) << "a destroyed animator writes nothing more";

    auto label = engine::GameObject::Create("Coins")->AddComponent<Label>();
    NumberAnimator onWidget(label, 0.5f, [](int v) { return "$" + std::to_string(v); });
    onWidget.InitializeValue(5);
    EXPECT_EQ(label->text, "$5");
    onWidget.UpdateValue(50);
    StepSeconds(0.6);
    EXPECT_EQ(label->text, "$50");
    // Starts a count first, so that one is running when the widget is destroyed.
    onWidget.UpdateValue(0);
    engine::DestroyImmediate(label->gameObject());
    Step(2);
    EXPECT_FALSE(onWidget.IsAnimating()) << "a gone widget ends the count";
}

class CountdownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // The wall clock runs while no frames run, as in the background.
    static void Pass(double seconds) {
        engine::Engine::Get().AdvanceRealtimeWithoutFrames(seconds);
    }
};

TEST_F(CountdownTest, BlockFreezesAndUnblockResumes) {
    Countdown countdown(10.0f);
    Pass(3);
    countdown.SetBlockState(true);
    Pass(5);
    // The 5 s spent blocked do not count: 10 - 3 = 7. Unblocking must not make them up either,
    // hence the same check after it.
    EXPECT_NEAR(countdown.RemainingSeconds(), 7.0, 1e-6);
    countdown.SetBlockState(false);
    EXPECT_NEAR(countdown.RemainingSeconds(), 7.0, 1e-6);
    Pass(6.9);
    EXPECT_FALSE(countdown.Finished());
    // 6.9 + 0.2 is 7.1 s against the 7 s left. The remainder goes to about -0.1 and is not clamped
    // at zero.
    Pass(0.2);
    EXPECT_TRUE(countdown.Finished());
    EXPECT_LT(countdown.RemainingSeconds(), 0);
}

TEST_F(CountdownTest, NestedBlocksNeedAsManyUnblocks) {
    Countdown countdown(10.0f);
    countdown.SetBlockState(true);
    countdown.SetBlockState(true);
    Pass(2);
    // Two blocks and one unblock leave one block in force, so the next 20 s must not count.
    countdown.SetBlockState(false);
    Pass(20);
    EXPECT_NEAR(countdown.RemainingSeconds(), 10.0, 1e-6) << "still frozen";
    countdown.SetBlockState(false);
    countdown.SetBlockState(false);  // never below zero blockers
    Pass(4);
    EXPECT_NEAR(countdown.RemainingSeconds(), 6.0, 1e-6);
    countdown.SetBlockState(true);
    EXPECT_TRUE(countdown.Blocked()) << "one block after the extra unblock freezes again";
}

TEST_F(CountdownTest, ExactlyZeroIsNotFinishedAndTheWallClockRunsOnScaledPauses) {
    Countdown zero(0.0f);
    EXPECT_EQ(zero.RemainingSeconds(), 0.0);
    // Finished needs a remainder below zero. No time has passed since construction, so the
    // remainder is exactly zero.
    EXPECT_FALSE(zero.Finished());

    engine::Time::SetTimeScale(0);
    Countdown timer(1.0f);
    StepSeconds(1.1);
    EXPECT_TRUE(timer.Finished()) << "wall time, not game time";
}

}  // namespace
