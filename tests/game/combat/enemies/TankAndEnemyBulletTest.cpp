// The tank and the enemy bullet on the packaged tank level "Levels/Crossing":
// the tank wakes when the player stops at the first cover and shells that
// cover every 3 s (the shells strike the ground there and fly on); the
// player's arrival at the second cover knocks it out. Enemy bullets cast
// along their flight every 0.8 s and give what they find an area hit.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/enemies/EnemyBullet.h"
#include "game/combat/enemies/TankController.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "tests/game/combat/enemies/ScriptedFight.h"

namespace {

using Controller::EnemyBullet;
using Controller::TankController;

class CrossingTest : public testing_support::ScriptedFightTest {
protected:
    void SetUp() override {
        ScriptedFightTest::SetUp();
        StartLevel("Levels/Crossing");
        CountResults();
        tank = engine::FindObjectOfType<TankController>();
        ASSERT_TRUE(tank);
    }
    [[nodiscard]] static int CountNamed(std::string_view fragment) {
        int count = 0;
        engine::ForEachObject(
            [&](engine::GameObject& go) {
                if (go.name().find(fragment) != std::string::npos) ++count;
                return true;
            },
            false);
        return count;
    }
    /// A bullet at `position` facing and drifting along `direction`, enabled once set up.
    [[nodiscard]] static engine::Ref<EnemyBullet> MakeBullet(
        engine::Vector3 position, engine::Vector3 direction,
        const engine::Ref<engine::GameObject>& bodyEffect = {}) {
        auto go = engine::GameObject::Create("TestBullet");
        go->SetActive(false);
        go->transform().SetPosition(position);
        go->transform().SetRotation(engine::Quaternion::LookRotation(direction));
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
        auto body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(direction.normalized());  // slow enough to stay short of its target
        auto bullet = go->AddComponent<EnemyBullet>();
        bullet->BodyHitFX = bodyEffect;
        go->SetActive(true);
        return bullet;
    }
    engine::Ref<TankController> tank;
};

TEST_F(CrossingTest, TheTankWokenAtTheFirstCoverShellsItEvery3sUntilItsHealthIsGone) {
    EXPECT_FALSE(tank->Firing());
    ASSERT_TRUE(WaitAtStop(10.0));
    ASSERT_TRUE(StepUntil([&] { return tank->Firing(); }, 1.0));
    const double woke = Now();
    std::vector<double> shots;
    StepUntil(
        [&] {
            if (tank->ShotsFired() > static_cast<int>(shots.size())) shots.push_back(Now() - woke);
            return shots.size() == 3;
        },
        10.0);
    ASSERT_EQ(shots.size(), 3u);
    // Each a whole interval after the last (the loop steps every 0.01 s).
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - (i == 0 ? 0.0 : shots[i - 1]), 3.0, 0.04) << i;
    // The shells fly on (10 s each), their rays striking the ground at the cover.
    EXPECT_EQ(CountNamed("TankShell"), 3);
    EXPECT_GE(CountNamed("ShellGroundHit"), 1);

    tank->hp = 0;
    StepGameSeconds(0.1);
    EXPECT_TRUE(tank->m_isDead);
    EXPECT_FALSE(tank->Firing());
    EXPECT_EQ(tank->transform().parent()->gameObject(), level);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    StepGameSeconds(4.0);
    EXPECT_EQ(tank->ShotsFired(), 3);
}

TEST_F(CrossingTest, AWokenTankTurnsAwayFromThePlayerAndWithoutAFirePointNeverFires) {
    tank->FirePoint = {};
    tank->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    tank->TankEvent(0.0f);
    Step();
    EXPECT_TRUE(tank->Firing());
    StepGameSeconds(7.0);
    EXPECT_EQ(tank->ShotsFired(), 0);
    // The forward axis swings toward the side away from the player (+z here).
    EXPECT_GT(tank->transform().forward().z, 0.5f);
}

TEST_F(CrossingTest, APersonWhoShootsTheNearestEnemyWinsAndTheTankIsKnockedOutOnTheWay) {
    auto& pc = *Controller::PlayerController::Instance();
    pc.Health = pc.maxHealth = 1000;
    EXPECT_TRUE(FightThrough(60.0));
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(failReason.empty()) << failReason;
    EXPECT_TRUE(tank->m_isDead);
    EXPECT_GT(tank->ShotsFired(), 0);
}

// ---- enemy bullet ----------------------------------------------------------------------

TEST_F(CrossingTest, ABulletWhoseRayHitsABodyDealsAreaDamage10EachCast) {
    ASSERT_TRUE(WaitForEnemies(2));
    StepGameSeconds(1.0);  // the enemies reach their stops
    const auto enemy = Enemies().front();
    auto& damage = *enemy->GetComponent<Controller::DamageManager>();
    const int hp = damage.hp;
    const auto at = enemy->transform().position();
    auto bullet = MakeBullet(at + engine::Vector3{0, 1.0f, -8.0f}, {0, 0, 1});
    Step();
    // Once when enabled, once when it starts; then once each 0.8 s.
    EXPECT_EQ(damage.hp, hp - 20);
    std::vector<double> casts;
    int last = damage.hp;
    const double start = Now();
    StepUntil(
        [&] {
            if (damage.hp != last) {
                EXPECT_EQ(damage.hp, last - 10);
                casts.push_back(Now() - start);
                last = damage.hp;
            }
            return casts.size() == 3;
        },
        3.0);
    ASSERT_EQ(casts.size(), 3u);
    EXPECT_NEAR(casts[1] - casts[0], 0.8, 0.02);
    EXPECT_NEAR(casts[2] - casts[1], 0.8, 0.02);
    EXPECT_EQ(damage.hp, hp - 50);

    // Taken back by a pool: the repeating cast stops; back again, one cast runs.
    bullet->gameObject()->SetActive(false);
    StepGameSeconds(2.0);
    EXPECT_EQ(damage.hp, hp - 50);
    bullet->gameObject()->SetActive(true);
    EXPECT_EQ(damage.hp, hp - 60);
    StepGameSeconds(0.8 * 2 + 0.1);
    EXPECT_EQ(damage.hp, hp - 80);  // one repeating cast, not two
    engine::Destroy(bullet->gameObject());
    StepGameSeconds(1.0);
    EXPECT_EQ(damage.hp, hp - 80);
}

TEST_F(CrossingTest, ABulletAtRestCastsNothingAndOnThePlayerOnlyABodyEffectEndsIt) {
    ASSERT_TRUE(WaitAtStop(10.0));
    tank->m_isDead = true;  // keep its shells out of the count
    const auto eye = Controller::PlayerController::Instance()->transform().position() +
                     engine::Vector3{0, 1.0f, 0};
    // The player's own volume is not ray-visible; a "Player"-tagged body stands in for it.
    auto standIn = engine::GameObject::Create("PlayerStandIn");
    standIn->SetTag("Player");
    standIn->transform().SetPosition(eye);
    standIn->AddComponent<engine::BoxCollider>();
    // At rest: after its first casts along its axis (away from the player), nothing.
    auto resting = MakeBullet(eye + engine::Vector3{0, 0, 3}, {0, 0, 1});
    Step();
    resting->rigidBody->SetVelocity(engine::Vector3::zero());
    const int effects = CountNamed("ShellBodyHit");
    struct Case {
        bool bodyEffect;
        bool survives;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        const auto effect = c.bodyEffect ? engine::GameObject::Create("ShellBodyHitTest")
                                         : engine::Ref<engine::GameObject>();
        auto bullet = MakeBullet(eye + engine::Vector3{0, 0, 3}, {0, 0, -1}, effect);
        Step(2);
        EXPECT_EQ(static_cast<bool>(bullet), c.survives) << c.bodyEffect;
        if (c.survives) {
            StepGameSeconds(0.9);
            EXPECT_TRUE(bullet);  // it flies on and casts again
            engine::Destroy(bullet->gameObject());
            Step();
        }
    }
    EXPECT_EQ(CountNamed("ShellBodyHitTest"), 2);  // the original and its one copy
    EXPECT_EQ(CountNamed("ShellBodyHit"), effects + 2);
    EXPECT_TRUE(resting);
}

}  // namespace
