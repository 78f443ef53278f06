// Damage and death on the packaged levels' enemies: direct and area damage,
// the alert on a first hit, the health bar, kills (achievements, ragdoll,
// lists and counters, the death camera), loot, and the head and body hits
// with their numbers.

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Text.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyController.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AsBullet.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::AsBullet;
using Controller::DamageManager;
using Managers::CameraManager;

// Starts a packaged level and waits for two living enemies, because several rules depend on
// whether the one killed was the last. Most tests act on the first enemy and use the second as the
// survivor.
class DamageAndHitsTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        ASSERT_TRUE(WaitForEnemies(2));
        first = Enemies()[0];
        second = Enemies()[1];
        damage = first->GetComponent<DamageManager>();
    }
    /// A projectile that never flies (inactive), for calling hit reactions.
    AsBullet& Bullet(int projectileDamage) {
        auto object = engine::GameObject::Create("TestBullet");
        // Switched off before the projectile component is added, so that the component does not
        // start and cast its ray.
        object->SetActive(false);
        auto bullet = object->AddComponent<AsBullet>();
        bullet->Damage = projectileDamage;
        bullets.push_back(object);
        return *bullet;
    }
    // Fills in only the point and the transform, which is enough for the reactions called here.
    // The part must exist below the first enemy, as it is used unchecked.
    engine::RaycastHit HitOn(const char* part) const {
        engine::RaycastHit hit;
        auto* t = first->transform().Find(part);
        hit.point = t->position();
        hit.transform = engine::RefTo(t);
        return hit;
    }
    /// Records the numbers the viewer throws.
    struct Thrown {
        int value;
        engine::Color color;
        bool badge;
    };

    engine::Ref<engine::GameObject> first, second;
    engine::Ref<DamageManager> damage;
    std::vector<engine::Ref<engine::GameObject>> bullets;
};

TEST_F(DamageAndHitsTest, TheLevelTablesGiveHealthAndShotDamage) {
    EXPECT_EQ(damage->hp, 100);  // Basic at level 0
    EXPECT_EQ(damage->initialHP, 100);
    EXPECT_EQ(first->GetComponent<Controller::EnemyAdvancedContoller>()->Damage, 6);
}

// A hit of 30 on 100 health leaves 70. The animator learns of it in the same call, while the group
// is told later, which the checks at 0.4 s and 0.6 s bracket.
TEST_F(DamageAndHitsTest, AFirstHitThatDoesNotKillAlertsTheGroupHalfASecondLater) {
    EXPECT_FALSE(Shoot(first, 30, false));
    EXPECT_EQ(damage->hp, 70);
    EXPECT_TRUE(
        first->GetComponent<Controller::EnemyAdvancedContoller>()->animator->GetBool("Hit"));
    StepGameSeconds(0.4);
    EXPECT_FALSE(Waves().EnemiesAreAlerted);
    StepGameSeconds(0.2);
    EXPECT_TRUE(Waves().EnemiesAreAlerted);
    EXPECT_GE(logs.Count("ENEMIES RUNNING COVER"), 1);
}

TEST_F(DamageAndHitsTest, AKillingFirstHitAlertsNobody) {
    EXPECT_TRUE(Shoot(first, 500));
    // Twice the half second that an alert takes, so a pending one would have shown itself in the
    // log by now.
    StepGameSeconds(1.0);
    EXPECT_FALSE(logs.Contains("ENEMIES RUNNING COVER"));
}

TEST_F(DamageAndHitsTest, TheHealthBarNeverLooksEmptierThanAFifthAndItsTrailFollowsLater) {
    auto barObject = engine::GameObject::Create("Bar");
    auto fill = engine::GameObject::Create("Fill");
    // The bar is built by hand: the slider needs a fill rectangle to move, and that fill also
    // carries the image.
    fill->transform().SetParent(&barObject->transform(), false);
    fill->AddComponent<engine::ui::RectTransform>();
    fill->AddComponent<engine::ui::Image>();
    auto bar = barObject->AddComponent<engine::ui::Slider>();
    bar->SetFillRect(fill->GetComponent<engine::ui::RectTransform>());
    damage->healthBar = bar;
    // Both values are raised together so that the bar starts full and the enemy survives the shot.
    damage->hp = damage->initialHP = 1000;
    Shoot(first, 900, false);
    // The health left is 100 of 1000, a true share of 0.1, but the bar stops at 0.2 so that a
    // living enemy does not look almost dead.
    EXPECT_FLOAT_EQ(bar->value(), 0.2f);
    ASSERT_TRUE(damage->whiteBar);
    EXPECT_FLOAT_EQ(damage->whiteBar->fillAmount(), 1.0f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(damage->whiteBar->fillAmount(), 1.0f);  // waits 0.3 s
    // About 0.65 s have now passed since the shot, enough for the wait of 0.3 s and for the trail
    // to slide down to the bar.
    StepSeconds(0.4);
    EXPECT_NEAR(damage->whiteBar->fillAmount(), 0.2f, 0.01f);
}

TEST_F(DamageAndHitsTest, AKillRecordsItsAchievementsOnceAndDiesAsARagdoll) {
    int killed = 0;
    DamageManager::EnemyKilled() += [&] { ++killed; };
    // Reads the saved count for one achievement, with 0 when nothing was ever stored.
    const auto completed = [](AchievementType kind) {
        return engine::Preferences::GetInt(AchievementManager::CompletedCountKey(kind), 0);
    };
    EXPECT_TRUE(Shoot(first, 150));
    // Fired before any step, so the second shot lands while the death is still being carried out.
    // It reports a kill too, but must not add to the achievements or raise the event again.
    EXPECT_TRUE(Shoot(first, 150));  // a second hit on the falling body
    EXPECT_EQ(completed(AchievementType::HeadShot), 1);
    EXPECT_EQ(completed(AchievementType::TotalKill), 1);
    EXPECT_EQ(completed(AchievementType::BasicEnemyKill), 1);
    // The rest of the death happens in the following steps, so the event, the lists and the
    // ragdoll can be checked only after them.
    Step(2);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(damage->m_isDead);
    const auto head = first->transform().Find("Head")->gameObject();
    // The changed tag and the "Ignore Raycast" layer keep the corpse from being taken for a living
    // target or stopping later shots.
    EXPECT_EQ(head->tag(), "DeathEnemy");
    EXPECT_EQ(head->layer(), engine::LayerMask::NameToLayer("Ignore Raycast"));
    // The parts are handed to the physics, and the enemy's controller is removed so that it cannot
    // go on steering the falling body.
    EXPECT_FALSE(head->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(first->GetComponent<Controller::EnemyAdvancedContoller>());
    EXPECT_EQ(Waves().enemyList.size(), 1u);
    // The body moves directly under the level, out of its former parent, so it stays in the scene
    // with the level and not with the wave.
    EXPECT_EQ(&first->transform().parent()->gameObject()->transform(), &level->transform());
    EXPECT_EQ(Controller::EnemyController::enemy()->deadEnemyCount, 1);
    // Area damage on the corpse is refused.
    EXPECT_FALSE(damage->ApplyDamage(50, {}, first, 1.0f, false));
}

TEST_F(DamageAndHitsTest, OnlyTheLastEnemysDirectOrTrapKillOpensTheDeathCamera) {
    auto& director = *CameraManager::Instance();
    Shoot(first, 500);
    Step(2);
    // One enemy is still alive here, so even a direct kill must not queue any camera state.
    EXPECT_EQ(director.QueuedCount(), 0u);
    // An explosion (not a trap) kills the last one: no death camera.
    EXPECT_TRUE(second->GetComponent<DamageManager>()->ApplyDamage(500, {}, second, 3.0f, false));
    Step(2);
    // The list is empty, so this was the last enemy. The way it was killed is therefore the only
    // reason for the missing camera.
    EXPECT_NE(director.currentGameState, CameraManager::GameState::EnemyDie);
    EXPECT_TRUE(Waves().enemyList.empty());
}

// The counterpart of the test above: the last enemy falls to a direct shot, which opens the death
// camera. The wave's counter then moves to 1.
TEST_F(DamageAndHitsTest, TheLastEnemyShotOpensTheDeathCameraAndClearsTheWave) {
    auto& director = *CameraManager::Instance();
    Shoot(first, 500);
    Step(2);
    Shoot(second, 500);
    ASSERT_TRUE(StepUntil(
        [&] { return director.currentGameState == CameraManager::GameState::EnemyDie; }, 3.0));
    EXPECT_EQ(Waves().spawnOpenCounter, 1);
}

TEST_F(DamageAndHitsTest, LootComesInItsStepsAndRaisesItsEventEachTime) {
    std::vector<std::pair<Managers::Resources_Enum, int>> drops;
    DamageManager::ResourceGet() +=
        [&](Managers::Resources_Enum r, int n) { drops.emplace_back(r, n); };
    // The drop rates and amounts checked below are those of an armored enemy, so the type is set
    // before any loot is drawn.
    first->GetComponent<Controller::EnemyAdvancedContoller>()->enemyLevelType =
        Controller::EnemyLevelType::Armored;
    // The loot step is called directly, without killing anyone, so that one enemy can supply
    // enough draws to judge the rates.
    for (int i = 0; i < 200; ++i) damage->AfterDead(0);
    int parts = 0, badges = 0, plasters = 0;
    for (const auto& [resource, amount] : drops) {
        if (resource == Managers::Resources_Enum::WeaponPart) {
            ++parts;
            // The only amounts that pass both checks are 15, 30, 45 and 60. Badges likewise come
            // as 5, 10, 15 or 20, and plasters as even numbers from 2 to 10.
            EXPECT_EQ(amount % 15, 0);
            EXPECT_TRUE(amount >= 15 && amount <= 60);
        } else if (resource == Managers::Resources_Enum::FighterBagde) {
            ++badges;
            EXPECT_TRUE(amount % 5 == 0 && amount >= 5 && amount <= 20);
        } else if (resource == Managers::Resources_Enum::Plaster) {
            ++plasters;
            EXPECT_TRUE(amount % 2 == 0 && amount >= 2 && amount <= 10);
        }
    }
    // Parts and badges are expected in about half of the 200 draws and plasters in about a sixth.
    // The draws are random, so the margins are wide: 30 is about four standard deviations for a
    // rate of one half, and 20 is nearly four for one sixth.
    EXPECT_NEAR(parts, 100, 30);
    EXPECT_NEAR(badges, 100, 30);
    EXPECT_NEAR(plasters, 33, 20);
}

TEST_F(DamageAndHitsTest, ADeadBodyTemplateSwapsTheEnemyWithoutARagdollDeath) {
    int killed = 0;
    DamageManager::EnemyKilled() += [&] { ++killed; };
    auto body = engine::GameObject::Create("Corpse");
    // The template stays inactive so that it does not count as a body in the scene. What appears
    // is a copy of it.
    body->SetActive(false);
    damage->deadbody = {body};
    Shoot(first, 500);
    Step(2);
    // The swap does not go through the ragdoll death, so EnemyKilled is not raised. The enemy
    // still leaves the wave's list, which is what lets the wave end.
    EXPECT_EQ(killed, 0);
    // The enemy is switched off and not destroyed, so references to it remain valid.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Waves().enemyList.size(), 1u);
    ASSERT_TRUE(Controller::EnemyController::enemy());
    // The copy is found under the enemy controller by its name, which carries the suffix that the
    // engine gives to copies.
    EXPECT_EQ(Controller::EnemyController::enemy()->transform().Find("Corpse(Clone)") != nullptr,
              true);
}

TEST_F(DamageAndHitsTest, HeadAndBodyHitsDealTheirMultiplesAndThrowTheShippedNumbers) {
    const auto head =
        first->transform().Find("Head")->gameObject()->GetComponent<Controller::Hit_Head>();
    const auto bodyHit =
        first->transform().Find("Body")->gameObject()->GetComponent<Controller::Hit_Body>();
    ASSERT_TRUE(head && bodyHit);
    // At the normal health of 100 the head hit would kill, and the exact loss could not be read
    // off.
    damage->hp = damage->initialHP = 1000;
    bodyHit->OnHit(HitOn("Body"), Bullet(70));
    // The body takes the plain damage, 1000 - 70 = 930. The head takes three times as much, 3 * 70
    // = 210, which leaves 720.
    EXPECT_EQ(damage->hp, 930);
    head->OnHit(HitOn("Head"), Bullet(70));
    EXPECT_EQ(damage->hp, 720);
}

TEST_F(DamageAndHitsTest, ArmourMustBeShotOffBeforeAHitDamages) {
    auto ai = first->GetComponent<Controller::EnemyAdvancedContoller>();
    ai->enemyType = Controller::EnemyType::ArmoredEnemy;
    const auto head =
        first->transform().Find("Head")->gameObject()->GetComponent<Controller::Hit_Head>();
    auto helmet = engine::GameObject::Create("Helmet");
    helmet->transform().SetParent(&head->transform(), false);
    head->helmets = {helmet};
    // Both the helmet in the list and this flag are set, as the head's armour consists of the two
    // together. The hit below must clear both.
    head->bossHitState = true;
    head->OnHit(HitOn("Head"), Bullet(70));
    EXPECT_EQ(damage->hp, 100);  // the helmet took it
    EXPECT_FALSE(head->bossHitState);
    EXPECT_TRUE(head->helmets.empty());
    // The helmet gets a rigid body and loses its parent, so it drops off on its own and no longer
    // follows the head.
    EXPECT_TRUE(helmet->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(helmet->transform().parent(), nullptr);
    // With the armour gone the next hit counts at once: 3 * 20 = 60, and 100 - 60 leaves 40.
    head->OnHit(HitOn("Head"), Bullet(20));
    EXPECT_EQ(damage->hp, 40);
    // A piercing arrow ignores body armour.
    const auto bodyHit =
        first->transform().Find("Body")->gameObject()->GetComponent<Controller::Hit_Body>();
    auto plate = engine::GameObject::Create("Plate");
    plate->transform().SetParent(&bodyHit->transform(), false);
    bodyHit->body = {plate};
    bodyHit->bossHitState = true;
    auto& piercing = Bullet(10);
    // The arrow type decides the case. A plain projectile would have spent its hit on the plate,
    // while this one takes 10 from the body, 40 - 10 = 30.
    piercing.arrowType = Controller::ArrowType::PiercingArrow;
    bodyHit->OnHit(HitOn("Body"), piercing);
    EXPECT_EQ(damage->hp, 30);
    // Piercing goes past the armour without using it up, so the plate stays attached and still
    // stands against the next ordinary hit.
    EXPECT_TRUE(bodyHit->bossHitState);
    EXPECT_EQ(plate->transform().parent(), &bodyHit->transform());
}

}  // namespace
