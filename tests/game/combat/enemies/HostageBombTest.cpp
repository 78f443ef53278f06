// The hostage bomb's countdown texts and explosion time, the ally's held
// pose and the scene music's receivers, on the shooting range.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/combat/enemies/HostageBomb.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "tests/game/combat/TargetRange.h"

namespace {

using Controller::BombCounter;

// Builds a bomb, a barrel, a hostage and a count text far from the origin, then steps game time
// and checks what the countdown does to each. The fixture wires the parts by hand and runs one
// step, so every bomb test begins with the first text already showing. NextText then follows the
// text from change to change, timed from the moment before that first step. The last test uses
// only the range's stepping, to drive the music receivers.
constexpr engine::Vector3 kBomb{100, 1, 100};

class HostageBombTest : public testing_support::TargetRangeTest {
protected:
    engine::Ref<BombCounter> Bomb(int count) {
        auto bomb = Box("Bomb", kBomb);
        barrel = bomb->AddComponent<Miscellaneous::ExplosionObjects>();
        barrel->explosionPower = 30.0f;
        hostage = engine::GameObject::Create("Hostage")->AddComponent<engine::Animator>();
        auto text = engine::GameObject::Create("Count")->AddComponent<engine::TextMesh>();
        auto counter = bomb->AddComponent<BombCounter>();
        counter->counter = text;
        counter->count = count;
        counter->explosionObjects = barrel;
        counter->hostageAnimator = hostage;
        // Taken before the first step, so the times NextText reports include that step; the tests'
        // 0.05 s tolerance absorbs it.
        start = engine::Time::timeAsDouble();
        Step();
        return counter;
    }
    /// Steps until the bomb's text changes; the text and the time since start.
    std::pair<std::string, double> NextText(const BombCounter& bomb) {
        // A copy, because the lambda below compares it with the live text after later steps.
        const std::string before = bomb.counter->text();
        // If nothing changes within 3 s the old text is returned, and the caller's text check
        // fails.
        StepUntil([&] { return bomb.counter->text() != before; }, 3.0);
        return {bomb.counter->text(), engine::Time::timeAsDouble() - start};
    }
    engine::Ref<Miscellaneous::ExplosionObjects> barrel;
    engine::Ref<engine::Animator> hostage;
    double start = 0;
};

TEST_F(HostageBombTest, ACountOfThreeReadsDownToZeroAndExplodesAfterThreePointFourSeconds) {
    auto enemy = Enemy(kBomb + engine::Vector3{5, -1, 0});
    auto bomb = Bomb(3);
    EXPECT_EQ(bomb->counter->text(), "003");
    const struct {
        const char* text;
        double at;
    } steps[] = {{"002", 1.0}, {"001", 2.2}, {"000", 3.4}};
    for (const auto& step : steps) {
        const auto [text, at] = NextText(*bomb);
        EXPECT_EQ(text, step.text);
        EXPECT_NEAR(at, step.at, 0.05) << step.text;
        EXPECT_EQ(bomb->exploded, std::string(step.text) == "000");
    }
    EXPECT_FALSE(hostage->enabled()) << "the hostage freezes";
    EXPECT_EQ(enemy->hp, 40) << "the bomb is a barrel's blast";
    EXPECT_TRUE(barrel->humanObjList.size() == 1);
    StepGameSeconds(2.5);
    EXPECT_EQ(bomb ? bomb->count : 0, 0) << "later steps change nothing";
}

TEST_F(HostageBombTest, TheTextIsZeroZeroFollowedByTheCount) {
    EXPECT_EQ(BombCounter::CountText(5), "005");
    // The two zeros are a fixed prefix, not padding to a width: 12 gives four characters.
    EXPECT_EQ(BombCounter::CountText(12), "0012");
    EXPECT_EQ(BombCounter::CountText(0), "000");
    EXPECT_EQ(BombCounter::CountText(-1), "00-1");
}

TEST_F(HostageBombTest, ACountOfZeroExplodesAtTheFirstStep) {
    auto bomb = Bomb(0);
    EXPECT_EQ(bomb->counter->text(), "000");
    // The first tick takes the count past zero to -1 and the bomb still explodes, so it need not
    // land on exactly 0.
    const auto [text, at] = NextText(*bomb);
    EXPECT_EQ(text, "00-1");
    EXPECT_NEAR(at, 1.0, 0.05);
    EXPECT_TRUE(bomb->exploded);
}

TEST_F(HostageBombTest, SceneMusicPlaysAtStartAndFollowsItsReceivers) {
    auto object = engine::GameObject::Create("Music");
    auto source = object->AddComponent<engine::AudioSource>();
    // The 30 s clip far outlasts the single step, so only the two receiver calls can change
    // isPlaying.
    source->SetClip(std::make_shared<engine::AudioClip>("Tune", 30.0f));
    auto music = object->AddComponent<Controller::MusicSettings>();
    Step();
    EXPECT_TRUE(source->isPlaying());
    music->StopMusic();
    EXPECT_FALSE(source->isPlaying());
    music->PlayMusic();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
