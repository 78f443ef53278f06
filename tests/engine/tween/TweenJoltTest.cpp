// Position punches and scale shakes on the virtual clock (1/60 s a frame):
// where they swing, that they end on the start, that an endless punch keeps
// going and holds while its target is paused, and that a shake repeats with
// the engine's random sequence.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace {

class TweenJoltTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
};

TEST_F(TweenJoltTest, AnEndlessPositionPunchSwingsAboutTheStartAndHoldsWhilePaused) {
    auto go = engine::GameObject::Create("Badge");
    go->transform().SetLocalPosition({10.0f, 20.0f, 0.0f});
    engine::TweenPunchPosition(go->transform(), {5.0f, 5.0f, 5.0f}, 1.0f, 2, 1.0f)
        ->SetLoops(-1)
        .SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);
    Step(Frames(0.25f));
    EXPECT_NEAR(go->transform().localPosition().x, 10.0f + 5.0f * 0.75f, 0.05f);
    Step(Frames(0.75f));
    EXPECT_NEAR(go->transform().localPosition().x, 10.0f, 0.05f) << "each loop ends on the start";
    Step(Frames(0.25f));
    EXPECT_NEAR(go->transform().localPosition().y, 20.0f + 5.0f * 0.75f, 0.05f) << "and loops on";

    // Paused by its target (the transform) it holds where it is; resumed it swings again.
    EXPECT_EQ(engine::Tweens::Pause(go->transform()), 1);
    const auto held = go->transform().localPosition();
    Step(Frames(0.3f));
    EXPECT_EQ(go->transform().localPosition(), held);
    EXPECT_EQ(engine::Tweens::Play(go->transform()), 1);
    Step(Frames(0.3f));
    EXPECT_NE(go->transform().localPosition(), held);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenJoltTest, AScaleShakeStaysWithinItsStrengthFadesAndEndsOnTheStart) {
    const auto shake = [this](std::uint32_t seed) {
        engine::Random::InitState(seed);
        auto go = engine::GameObject::Create("Highlight");
        go->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        engine::TweenShakeScale(go->transform(), 0.5f, 0.4f, 10, 90.0f, true);
        std::vector<float> xs;
        for (int frame = 0; frame < Frames(0.5f); ++frame) {
            Step();
            const auto scale = go->transform().localScale();
            for (const float axis : {scale.x, scale.y, scale.z}) {
                EXPECT_LE(axis, 2.4f + 1e-4f);
                EXPECT_GE(axis, 1.6f - 1e-4f);
            }
            xs.push_back(scale.x);
        }
        Step();
        EXPECT_EQ(go->transform().localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));
        return xs;
    };
    const auto first = shake(7);
    bool moved = false;
    for (const float x : first) moved = moved || x != 2.0f;
    EXPECT_TRUE(moved);
    // Fading: the last tenth swings less than the first.
    float early = 0.0f;
    float late = 0.0f;
    for (std::size_t i = 0; i < 5; ++i) {
        early = std::max(early, std::abs(first[i] - 2.0f));
        late = std::max(late, std::abs(first[first.size() - 1 - i] - 2.0f));
    }
    EXPECT_LT(late, early);
    EXPECT_EQ(shake(7), first) << "the same random sequence shakes the same way";
}

}  // namespace
