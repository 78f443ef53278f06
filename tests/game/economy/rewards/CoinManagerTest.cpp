// The coin flight on the game scene's HUD: a pool made once, coins placed at
// the start with their sideways scatter, flying on unscaled time to the
// counter, landing back in the pool with a success haptic, and requests for
// more coins than are idle showing only the idle ones.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/rewards/UIEffects.h"
#include "game/flow/ui/TopBar.h"
#include "support/CoinFly.h"
#include "support/RailLevel.h"

namespace {

using Managers::VibrationManager;
using Image = CoinManager::MoneyImage;

// Runs on the scene's own coin manager and its pool. Flying and IdleCoins look at the pool from
// its two sides, and the success counter tells a real landing from a coin that merely went back.
class CoinManagerTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        // Replaces the haptic output with callbacks: plain vibrations are dropped and only the
        // Success preset is counted. The second callback captures this fixture, so it must not be
        // called after the fixture is gone.
        VibrationManager::SetOutput({[](VibrationManager::VibrationType) {},
                                     [this](VibrationManager::VibrationPreset p) {
                                         if (p == VibrationManager::VibrationPreset::Success)
                                             ++successes;
                                     }});
        // The 30 is the sideways scatter, the same distance the first test allows on either side
        // of the start.
        coins = testing_support::SceneCoinFly(30.0f);
        Step();
        ASSERT_TRUE(coins && coins->targetCoin);
        EXPECT_EQ(coins->maxCoins, 10) << "the scene's pool size";
        EXPECT_EQ(coins->easeType, engine::Ease::InOutQuad);
        // The counter's position is noted before any flight and later compared with where the
        // landed coins rest.
        target = coins->targetCoin->position();
    }
    /// The pool's coins now in flight (active).
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> Flying() const {
        std::vector<engine::Ref<engine::GameObject>> out;
        // The manager has other children too, so only active ones carrying the name of a pooled
        // copy count. The references stay valid after landing because the coins are reused, not
        // destroyed.
        for (int i = 0; i < coins->transform().childCount(); ++i) {
            auto& child = coins->transform().GetChild(i);
            if (child.name() == "Coin(Clone)" && child.gameObject()->activeSelf())
                out.emplace_back(child.gameObject());
        }
        return out;
    }
    /// Frames of 1/60 s whatever the time scale (the flights run on unscaled time).
    void Frames(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::Ref<CoinManager> coins;
    engine::Vector3 target;
    int successes = 0;
};

TEST_F(CoinManagerTest, CoinsFlyFromTheStartToTheCounterAndLandBackInThePool) {
    ASSERT_EQ(coins->IdleCoins(), 10);
    EXPECT_TRUE(Flying().empty()) << "the pool waits inactive";
    auto* topBar = TopBarViewModel::FindModel();
    ASSERT_TRUE(topBar);
    // Opened first, so that the flight closing it shows as a change.
    topBar->ShowMoney.SetValue(true);

    const engine::Vector3 start{200, 300, 0};
    coins->Animate(start, 10, Image::coin);
    const auto flying = Flying();
    ASSERT_EQ(flying.size(), 10u);
    EXPECT_EQ(coins->IdleCoins(), 0);
    EXPECT_FALSE(topBar->ShowMoney.Value()) << "the money indicator closes for the flight";
    bool scattered = false;
    for (const auto& coin : flying) {
        const auto at = coin->transform().position();
        EXPECT_GE(at.x, start.x - 30.0f);
        EXPECT_LE(at.x, start.x + 30.0f);
        EXPECT_FLOAT_EQ(at.y, start.y);
        scattered = scattered || at.x != start.x;
    }
    // The range checks alone would pass with every coin exactly at the start; one coin off it
    // proves that the scatter is applied.
    EXPECT_TRUE(scattered);

    // Stopped time does not hold the flight; the shortest lands after 0.5 s, the longest by 0.9 s.
    engine::Time::SetTimeScale(0.0f);
    // 0.45 s is just short of the shortest flight, so all ten must still be out; the further 0.5 s
    // makes 0.95 s, past the longest.
    Frames(0.45);
    EXPECT_EQ(coins->IdleCoins(), 0);
    EXPECT_EQ(successes, 0);
    Frames(0.5);
    EXPECT_EQ(coins->IdleCoins(), 10);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(successes, 10) << "one success haptic per landed coin";
    // These are the coins collected while flying, now inactive in the pool but still resting where
    // they landed.
    for (const auto& coin : flying) {
        EXPECT_LT(engine::Vector3::Distance(coin->transform().position(), target), 0.01f);
    }
    // The time scale belongs to the Time class, not to this fixture, so it is put back to 1 before
    // the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CoinManagerTest, ARequestBeyondTheIdleCoinsShowsOnlyTheIdleOnes) {
    auto* topBar = TopBarViewModel::FindModel();
    ASSERT_TRUE(topBar);
    coins->AddCoinsHouse(4, Image::coin);
    EXPECT_TRUE(topBar->ShowMoney.Value()) << "the house flights open the money indicator";
    const auto house = Flying();
    ASSERT_EQ(house.size(), 4u);
    const auto collect = coins->CollectCoinHouse->position();
    for (const auto& coin : house) EXPECT_FLOAT_EQ(coin->transform().position().y, collect.y);

    // Four of the ten coins are already out, so a request for ten can show only the six left. The
    // call after it finds none idle and changes nothing.
    coins->Animate({100, 100, 0}, 10, Image::coin);
    EXPECT_EQ(Flying().size(), 10u) << "six more: no coin is made beyond the pool";
    EXPECT_EQ(coins->IdleCoins(), 0);
    coins->Animate({100, 100, 0}, 10, Image::coin);
    EXPECT_EQ(Flying().size(), 10u);

    Frames(1.0);
    EXPECT_EQ(coins->IdleCoins(), 10);
    // Four house coins and six others landed; the coins asked for but not shown bring no haptic.
    EXPECT_EQ(successes, 10);
    // An unchanged child count after another full burst shows that the pool was reused and no copy
    // was added.
    const auto count = coins->transform().childCount();
    coins->AddCoinsHouse(10, Image::coin);
    Frames(1.0);
    EXPECT_EQ(coins->transform().childCount(), count) << "the same ten coins fly again";
    EXPECT_EQ(coins->IdleCoins(), 10);
}

TEST_F(CoinManagerTest, AFlightStoppedOnTheWayReturnsItsCoinsAndASecondBurstUsesOnlyIdleOnes) {
    coins->Animate({100, 100, 0}, 10, Image::coin);
    Frames(0.2);
    // At 0.2 s no coin can have landed, since the shortest flight takes 0.5 s. All ten must come
    // back through the stopped animation, which is why no haptic is expected.
    engine::Tweens::KillAll();  // what a screen that stops every animation does
    EXPECT_EQ(coins->IdleCoins(), 10) << "no coin is lost to the pool";
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(successes, 0) << "no haptic for a coin that never arrived";

    // Two mission claims in quick succession: the second shows the coins landed since.
    const auto& origin = coins->CollectCoinHouse;
    coins->AddCoinsHouseMission(*origin, 10, Image::coin);
    // 0.7 s lies between the shortest and the longest flight, so part of the burst is back and
    // part is still out.
    Frames(0.7);
    const int landed = coins->IdleCoins();
    EXPECT_GT(landed, 0);
    EXPECT_LT(landed, 10);
    // Only the landed coins can start again. Together with those still flying from the first burst
    // they make ten, which empties the pool.
    coins->AddCoinsHouseMission(*origin, 10, Image::coin);
    EXPECT_EQ(Flying().size(), 10u);
    EXPECT_EQ(coins->IdleCoins(), 0);
    Frames(1.0);
    EXPECT_EQ(coins->IdleCoins(), 10);
    // All ten of the first burst land, plus the few reused by the second: with 4 landed at the
    // second call the total is 14.
    EXPECT_EQ(successes, 10 + landed);
}

TEST_F(CoinManagerTest, AShineKeepsItsTemplatesColourForAnEmptyColourAndGoesAway) {
    const auto& effects = UIEffects::Instance();
    ASSERT_TRUE(effects && effects->ShineTemplate) << "the scene places the shine";
    const auto own = effects->ShineTemplate->GetComponent<engine::ui::Image>()->color();
    const auto count = effects->transform().childCount();
    // A fully transparent colour stands for "none given" and leaves the template's colour in
    // place; the opaque red of the second call replaces it.
    effects->Shine({300, 400, 0}, 240.0f, 0.3f, 40.0f, {0, 0, 0, 0});
    effects->Shine({300, 400, 0}, 240.0f, 0.3f, 40.0f, {1, 0, 0, 1});
    ASSERT_EQ(effects->transform().childCount(), count + 2);
    // New shines are appended, so the first sits at the old child count and the second right after
    // it.
    const auto& kept = effects->transform().GetChild(count);
    const auto& tinted = effects->transform().GetChild(count + 1);
    EXPECT_EQ(kept.gameObject()->GetComponent<engine::ui::Image>()->color(), own);
    EXPECT_EQ(tinted.gameObject()->GetComponent<engine::ui::Image>()->color(),
              engine::Color(1, 0, 0, 1));
    EXPECT_EQ(kept.gameObject()->GetComponent<engine::ui::RectTransform>()->sizeDelta(),
              engine::Vector2(240.0f, 240.0f));
    Frames(0.15);
    // The shine grows in the first half of its 0.3 s and shrinks in the second; 0.45 s in all is
    // well past its end.
    EXPECT_GT(kept.localScale().x, 0.9f) << "grown by half the duration";
    Frames(0.3);
    EXPECT_EQ(effects->transform().childCount(), count) << "gone after it shrank";
}

}  // namespace
