/*
 * Drives the Animation component frame by frame and checks clip playback, event timing and
 * cross-fades. The fixture puts a receiver and an Animation on one object, so the events of the
 * Bolt clip arrive as timestamped calls that a test can compare with engine time. Expected values
 * are counted in frames of 1/60 s, which makes the number passed to Step part of each assertion.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationEvent;

class BoltReceiver : public engine::Component {
public:
    std::vector<std::pair<std::string, double>> calls;
    void Describe(engine::Describer& d) override {
        // The names registered here must match the functionName strings set in SetUp, since that
        // text is what links an event to its handler.
        d.Receiver("BoltOpen",
                   [this] { calls.emplace_back("BoltOpen", engine::Time::timeAsDouble()); });
        d.Receiver("BoltDone",
                   [this] { calls.emplace_back("BoltDone", engine::Time::timeAsDouble()); });
    }
};

class LegacyAnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto go = engine::GameObject::Create("Gun");
        receiver = go->AddComponent<BoltReceiver>();
        animation = go->AddComponent<Animation>();
        AnimationEvent open, done;
        open.time = 0;
        open.functionName = "BoltOpen";
        // Equal to the clip's length, so this event falls on the very frame that ends the clip and
        // must still fire.
        done.time = 0.5f;
        done.functionName = "BoltDone";
        animation->AddClip(std::make_shared<AnimationClip>(
            "Bolt", 0.5f, false, std::vector<AnimationEvent>{open, done}));
        animation->AddClip(std::make_shared<AnimationClip>("Idle", 1.0f, true));
        animation->AddClip(std::make_shared<AnimationClip>("Reload", 2.0f, false));
    }
    engine::Ref<BoltReceiver> receiver;
    engine::Ref<Animation> animation;
};

TEST_F(LegacyAnimationTest, PlayStopsOthersAndAClipThatDoesNotLoopEnds) {
    EXPECT_EQ(animation->GetClipCount(), 3);
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_TRUE(animation->Play("Idle"));
    Step(30);
    // The first step after Play samples time 0, so 30 steps advance the one-second clip by 29
    // frames.
    EXPECT_NEAR(animation->GetState("Idle")->normalizedTime(), 29.0 / 60, 1e-5);

    const double start = engine::Time::timeAsDouble() + 1.0 / 60;  // the next frame's step
    animation->Play("Bolt");
    EXPECT_FALSE(animation->IsPlaying("Idle"));
    EXPECT_TRUE(animation->IsPlaying("Bolt"));
    Step(30);
    EXPECT_TRUE(animation->IsPlaying("Bolt"));
    // Bolt lasts 30 frames and its first step shows time 0, so step 30 is at 29/60 s and step 31
    // reaches the end.
    Step();
    EXPECT_FALSE(animation->IsPlaying("Bolt"));
    EXPECT_FLOAT_EQ(animation->GetState("Bolt")->time(), 0);  // rewound
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_NEAR(receiver->calls[0].second - start, 0, 1e-6);
    EXPECT_NEAR(receiver->calls[1].second - start, 0.5, 1e-6);

    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(logs.Contains("'Missing' could not be played"));
}

TEST_F(LegacyAnimationTest, CrossFadeFadesOthersOutThenStopsThem) {
    animation->Play("Idle");
    Step();
    animation->CrossFade("Reload", 0.5f);
    // Unlike clip time, the fade moves on its first step: 15 of its 30 frames give weight 0.5.
    Step(15);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_TRUE(animation->IsPlaying("Reload"));
    EXPECT_NEAR(animation->GetState("Reload")->weight(), 0.5, 1e-4);
    Step(15);
    // Idle loops and would not end by itself, so it is the completed fade that stops it.
    EXPECT_FALSE(animation->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(animation->GetState("Reload")->weight(), 1);
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
}

}  // namespace
