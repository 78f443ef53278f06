// Explosive barrels, groups, electrical boxes, mines and falling obstacles on
// the shooting range, set off by real projectiles: the 20-unit blast reach,
// the area damage and its trap flag, the pushed bodies, time scale and fixed
// step reset, the director's requests, the saved counters and achievements.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Effects.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/flow/level/PlayerData.h"
#include "tests/game/combat/TargetRange.h"

namespace {

using GameState = Managers::CameraManager::GameState;
using Miscellaneous::ElectricalBoxObject;
using Miscellaneous::ExplosionMine;
using Miscellaneous::ExplosionMulti;
using Miscellaneous::ExplosionObjects;

// Targets are placed relative to this point. An offset with y -1 puts an enemy's origin at height
// 0.
constexpr engine::Vector3 kBarrel{100, 1, 100};

class ExplosiveHazardsTest : public testing_support::TargetRangeTest {
protected:
    // The default power of 30 costs an enemy 60 of its 100 hp, which is where the 40 in the checks
    // comes from. The fields are filled in before Step, so the first frame that runs already sees
    // them.
    engine::Ref<ExplosionObjects> Barrel(engine::Vector3 at = kBarrel, float power = 30.0f) {
        auto barrel = Box("Barrel", at)->AddComponent<ExplosionObjects>();
        barrel->explosionPower = power;
        barrel->radius = 5.0f;  // an editor drawing aid only
        barrel->radiusexp = 25.0f;
        Step();
        return barrel;
    }
    // Lists only the requests made after this call, in the order they arrive, so a test calls it
    // before the shot.
    void RecordRequests() {
        auto& director = *Managers::CameraManager::Instance();
        director.OnGameStateChangeBefore += [this](GameState s) { requests.push_back(s); };
    }
    std::vector<GameState> requests;
};

TEST_F(ExplosiveHazardsTest, ABlastReachesTwentyUnitsWhateverItsRadiusAndPushesOnlyLooseBodies) {
    auto near = Enemy(kBarrel + engine::Vector3{10, -1, 0});
    auto far = Enemy(kBarrel + engine::Vector3{-19, -1, 0});
    // At 24 units this enemy is inside radiusexp (25) but beyond the 20-unit reach, so its full hp
    // shows that radiusexp does not decide who is damaged.
    auto outside = Enemy(kBarrel + engine::Vector3{0, -1, 24});
    auto crate = Crate(kBarrel + engine::Vector3{0, 0, 3});
    auto highlight = engine::GameObject::Create("Chest")->AddComponent<engine::Outline>();
    auto barrel = Barrel();
    // Both values are moved away from normal first. Otherwise the later checks for 1.0 and 0.02
    // would pass even if the blast reset nothing.
    engine::Time::SetTimeScale(0.25f);
    engine::Time::SetFixedDeltaTime(0.005f);
    // The test compares against the count before the shot, so it does not depend on what the saved
    // counter starts at.
    const int shots = PlayerData::ArrowExplosionShotCount();

    ShootAt(kBarrel);

    EXPECT_EQ(near->hp, 40) << "2 x power 30";
    EXPECT_EQ(far->hp, 40) << "19 units away, radius 5: the blast still reaches";
    EXPECT_EQ(outside->hp, 100);
    EXPECT_FALSE(near->istrap) << "a barrel's damage is not a trap kill";
    // A crate's body is kinematic until something frees it, so a non-kinematic body is the sign
    // that the blast pushed it.
    EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(near->GetComponentInChildren<engine::Rigidbody>()->isKinematic())
        << "an enemy's bones are damaged through the enemy, never pushed";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(PlayerData::ArrowExplosionShotCount(), shots + 1);
    EXPECT_EQ(Achievements(AchievementType::ExplodeBarrel), 1);
    EXPECT_TRUE(Managers::CameraManager::Instance()->Explode);
    // Two entries match the two enemies in reach; the one at 24 units is not gathered.
    ASSERT_EQ(barrel->humanObjList.size(), 2u);
    EXPECT_EQ(barrel->explosionPos, kBarrel) << "an unset point becomes the barrel's position";
    EXPECT_EQ(highlight->OutlineWidth(), 0.0f) << "every outline in the scene goes dark";

    // 5.5 s falls between the two lifetimes: the crate's 5 s are over and the barrel's 6 s are
    // not. The next step brings the total to 6.5 s and passes the second limit as well.
    StepGameSeconds(5.5);
    EXPECT_TRUE(barrel) << "the barrel lives 6 s after the blast";
    EXPECT_FALSE(crate) << "pushed bodies go after explodeObjDestroyTime (5 s)";
    StepGameSeconds(1.0);
    EXPECT_FALSE(barrel);
}

TEST_F(ExplosiveHazardsTest, TheEffectTemplateStaysATemplateAndTheSpawnedCopyReturnsToThePool) {
    // A template sits active under an inactive holder, so its copies wake active.
    auto holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    auto effect = engine::GameObject::Create("BlastFx");
    effect->transform().SetParent(&holder->transform(), false);
    auto barrel = Barrel();
    barrel->explosionEffects = {effect};
    ShootAt(kBarrel);
    ASSERT_TRUE(barrel->explosionFX);
    // The spawned object must differ from the template while the list still holds the template. If
    // the barrel activated or moved the template itself, there would be nothing left to copy from.
    EXPECT_NE(barrel->explosionFX.get(), effect.get());
    EXPECT_EQ(barrel->explosionEffects.front().get(), effect.get());
    EXPECT_EQ(barrel->explosionFX->transform().parent(), nullptr) << "detached from the barrel";
    EXPECT_TRUE(barrel->explosionFX->activeSelf());
    // Keeps its own reference because the barrel, and the field inside it, are gone by the time of
    // the last check. The effect must then be inactive but still exist, which is what tells a
    // return to the pool from a destroy.
    const auto fx = barrel->explosionFX;
    StepGameSeconds(6.5);  // the barrel goes at 6 s and hands its live effect back
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(ExplosiveHazardsTest, AHostageLevelAsksForTheHostageBombCameraBeforeTheExplosionCamera) {
    RecordRequests();
    // Set before the shot, since this flag is what makes the explosion ask for the extra camera.
    LevelManager::Instance()->CurrentLevel->SaveHostageLevel = true;
    auto enemy = Enemy(kBarrel + engine::Vector3{5, -1, 0});
    Barrel();
    ShootAt(kBarrel);
    StepGameSeconds(2.0);
    // Both iterators point into the same vector, so comparing them compares the order of the
    // requests. The two asserts have to come first: a missing Explosion request would be end(),
    // and would wrongly pass as the later one.
    const auto bomb = std::find(requests.begin(), requests.end(), GameState::HostageBombCam);
    const auto blast = std::find(requests.begin(), requests.end(), GameState::Explosion);
    ASSERT_NE(bomb, requests.end());
    ASSERT_NE(blast, requests.end());
    EXPECT_LT(bomb, blast);
}

TEST_F(ExplosiveHazardsTest, ANormalLevelAsksOnlyForTheExplosionCameraWithTheVictimsFramed) {
    RecordRequests();
    auto enemy = Enemy(kBarrel + engine::Vector3{5, -1, 0});
    Barrel();
    ShootAt(kBarrel);
    // The game scene's explosion camera looks at its own group: the live victim
    // (weight 2) and the struck barrel (weight 4).
    auto* row = Managers::CameraManager::Instance()->Row(GameState::Explosion);
    ASSERT_TRUE(row && row->CoverTargetGroup && row->camera);
    EXPECT_EQ(row->CoverTargetGroup->Targets().size(), 2u);
    EXPECT_EQ(row->camera->LookAt().get(), &row->CoverTargetGroup->transform());
    StepGameSeconds(2.0);
    // Counted only after two seconds, the same wait in which the hostage level produces this
    // request, so a delayed one would be caught too.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), GameState::HostageBombCam), 0);
    EXPECT_NE(std::find(requests.begin(), requests.end(), GameState::Explosion), requests.end());
}

TEST_F(ExplosiveHazardsTest, ABlastShakesTheMainCameraThroughThePlayersBlastShake) {
    // The shake is read from the listener on the main camera. It must be non-zero two frames after
    // the shot and back to exactly zero two seconds later, so no offset is left on the camera.
    const auto listener = engine::Camera::main()->GetComponent<engine::ImpulseListener>();
    ASSERT_TRUE(listener);
    Barrel();
    ShootAt(kBarrel);
    Step(2);
    EXPECT_GT(listener->CurrentOffset().magnitude(), 0.0f);
    StepGameSeconds(2.0);
    EXPECT_EQ(listener->CurrentOffset(), engine::Vector3::zero());
}

TEST_F(ExplosiveHazardsTest, AGroupExplodesOnlyWithItsLastMember) {
    auto group = engine::GameObject::Create("Group")->AddComponent<ExplosionMulti>();
    std::vector<engine::Ref<ExplosionObjects>> barrels;
    for (int i = 0; i < 3; ++i) {
        // The barrels stand 30 units apart, at x 100, 130 and 160. The enemy below is at x 162: 2
        // units from the third barrel, 32 from the second and 62 from the first. With a reach of
        // 20, only the third blast can hurt it.
        auto barrel = Box("Barrel", kBarrel + engine::Vector3{static_cast<float>(i) * 30, 0, 0})
                          ->AddComponent<ExplosionObjects>();
        barrel->explosionPower = 30.0f;
        barrels.push_back(barrel);
        group->expList.push_back(barrel->gameObject());
    }
    auto enemy = Enemy(kBarrel + engine::Vector3{62, -1, 0});
    Step();
    // The test fills only the group's list and never assigns explosionMulti, so this checks that
    // the link back to the group is made by the end of the first frame.
    ASSERT_EQ(barrels[0]->explosionMulti.get(), group.get());

    ShootAt(barrels[0]->transform().position());
    ShootAt(barrels[1]->transform().position());
    // Each hit takes its barrel off the list, so two hits on three barrels leave one entry.
    EXPECT_EQ(group->expList.size(), 1u);
    EXPECT_EQ(enemy->hp, 100) << "the first two hits only stick the projectile";
    // A blast fills an unset explosionPos with the barrel's position, so a point still at zero
    // shows that this barrel has not exploded.
    EXPECT_EQ(barrels[0]->explosionPos, engine::Vector3::zero()) << "no blast yet";

    ShootAt(barrels[2]->transform().position());
    EXPECT_TRUE(group->expList.empty());
    EXPECT_EQ(enemy->hp, 40) << "the third hit blows the third barrel";
    EXPECT_EQ(Achievements(AchievementType::ExplodeBarrel), 3) << "every hit counts";
}

TEST_F(ExplosiveHazardsTest, ANeighbourIsThrownButDoesNotExplode) {
    auto barrel = Barrel();
    auto neighbour = Box("Neighbour", kBarrel + engine::Vector3{4, 0, 0});
    // Starts out kinematic so that the last check can tell a body freed by the blast from one that
    // was loose all along.
    neighbour->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto other = neighbour->AddComponent<ExplosionObjects>();
    auto enemy = Enemy(kBarrel + engine::Vector3{4, -1, 21});  // only the neighbour could reach it
    Step();
    ShootAt(kBarrel);
    EXPECT_TRUE(other->bomb);
    EXPECT_EQ(enemy->hp, 100);
    EXPECT_FALSE(neighbour->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(ExplosiveHazardsTest, AnElectricalBoxBlastsAtItsEffectPointAsATrap) {
    auto box = Box("Box", kBarrel)->AddComponent<ElectricalBoxObject>();
    box->explosionPower = 30.0f;
    box->FXPOS = Box("FxPos", kBarrel + engine::Vector3{0, 0, 15});
    // FXPOS serves only as a position here. Its collider is switched off so that the helper box is
    // not something the shot or the blast can touch.
    box->FXPOS->GetComponent<engine::Collider>()->SetEnabled(false);
    auto arrow = engine::GameObject::Create("Hint");
    box->shootLockArrow = arrow;
    // The box itself is 33 units away, beyond the 20-unit reach, so damage to this enemy proves
    // that distances are measured from FXPOS.
    auto reached = Enemy(kBarrel + engine::Vector3{0, -1, 33});  // 18 from the effect point
    Step();
    ShootAt(kBarrel);
    EXPECT_EQ(box->explosionPos, (kBarrel + engine::Vector3{0, 0, 15}));
    EXPECT_EQ(reached->hp, 40);
    EXPECT_TRUE(reached->istrap);
    EXPECT_EQ(Achievements(AchievementType::ElectricPanel), 1);
    // The hint gets one more frame before it is checked, so that a deferred destroy has time to
    // finish.
    Step();
    EXPECT_FALSE(arrow);
}

TEST_F(ExplosiveHazardsTest, AMineShowsTheTruckHidesTheCoverAndThrowsTheRagdollsEachTime) {
    auto mine = Box("Mine", kBarrel)->AddComponent<ExplosionMine>();
    auto truck = engine::GameObject::Create("Truck");
    // Truck, cover and ragdoll each start in the opposite state to the one expected after the
    // blast, so every check below needs a real change.
    truck->SetActive(false);
    auto cover = engine::GameObject::Create("Cover");
    auto ragdoll = Crate(kBarrel + engine::Vector3{2, 0, 0});
    ragdoll->SetActive(false);
    mine->truck = {truck};
    mine->closingObjects = {cover};
    mine->ragdollObjects = {ragdoll};
    Step();
    ShootAt(kBarrel);
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(ragdoll->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_GT(ragdoll->GetComponent<engine::Rigidbody>()->velocity().y, 0.0f);
    // The second blast is called directly. One ragdoll body is added per blast, so two blasts give
    // two entries: the list grows and is not emptied in between.
    mine->Explode();
    EXPECT_EQ(mine->rigidbodys.size(), 2u) << "each blast gathers the bodies again";
}

TEST_F(ExplosiveHazardsTest, AKilledEnemyDropsItsFallingObstacleIntoTheLevel) {
    auto enemy = Enemy(kBarrel);
    auto prop = Crate(kBarrel + engine::Vector3{0, 3, 0});
    // Keeps the world position, so the prop stays three units above the enemy while it hangs from
    // it.
    prop->transform().SetParent(&enemy->transform(), true);
    auto obstacle = prop->AddComponent<Miscellaneous::FallingObstacles>();
    obstacle->fallingBody = prop->GetComponent<engine::Rigidbody>();
    // Loosened on purpose: the body can be kinematic after the next frame only if the obstacle
    // itself takes hold of it.
    obstacle->fallingBody->SetIsKinematic(false);
    Step();
    EXPECT_TRUE(obstacle->fallingBody->isKinematic()) << "held until the enemy dies";
    auto* body = enemy->transform().Find("Body");
    enemy->ApplyDamage(1000, engine::Vector3{0, 0, 1}, body->gameObject(), body->position(), false,
                       10.0f, 0, {});
    EXPECT_FALSE(obstacle->fallingBody->isKinematic());
    // The prop moves from the enemy to the level's root, so it no longer depends on the body it
    // hung from.
    EXPECT_EQ(prop->transform().parent(), &LevelManager::Instance()->CurrentLevel->transform());
}

#ifdef SCOPELINE_DEV_KEYS
TEST_F(ExplosiveHazardsTest, DeveloperKeysSetOffExplosivesWithMAndMinesWithC) {
    auto enemy = Enemy(kBarrel + engine::Vector3{5, -1, 0});
    Barrel();
    // 60 units from the barrel, far outside its reach, so each key's effect can be checked
    // separately. M must leave the truck hidden, and C must then show it.
    auto mine = Box("Mine", kBarrel + engine::Vector3{60, 0, 0})->AddComponent<ExplosionMine>();
    auto truck = engine::GameObject::Create("Truck");
    truck->SetActive(false);
    mine->truck = {truck};
    Step();
    engine::InputInjector::PressKey(engine::KeyCode::M);
    Step(2);
    EXPECT_EQ(enemy->hp, 40);
    EXPECT_FALSE(truck->activeSelf());
    engine::InputInjector::PressKey(engine::KeyCode::C);
    Step(2);
    EXPECT_TRUE(truck->activeSelf());
}
#endif

}  // namespace
