// Projectiles on the virtual clock: the guided missile stopping on its
// target, the seeker's wait and lock, the cone that drops a target, the
// homing missile's straight run inside its focus distance and its tag errors.

#include <gtest/gtest.h>

#include "KitTest.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/projectiles/Projectiles.h"

namespace {

using engine::Vector3;
using IFly::HomingMissile;
using IFly::IMoverBullet;
using IFly::IMoverMissile;

class ProjectilesTest : public kit_testing::KitTest {
protected:
    /// A missile body that physics does not push: the kit steers it.
    engine::Ref<engine::Rigidbody> QuietBody(engine::GameObject& go) {
        auto body = go.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        return body;
    }
};

TEST_F(ProjectilesTest, GuidedMissileStopsOnItsTargetPosition) {
    auto target = Make("Target", {0, 0, 30}, "Enemy");
    auto go = Make("Missile", {0, 0, 0});
    QuietBody(*go);
    auto missile = go->AddComponent<IMoverBullet>();
    missile->type = IMoverBullet::Type::Missile;
    missile->Lifetime = 10;
    missile->Speed = 20;
    missile->Target = target;
    StepSeconds(3);
    EXPECT_LT(Vector3::Distance(go->transform().position(), {0, 0, 30}), 1e-3f);
    StepSeconds(1);
    EXPECT_LT(Vector3::Distance(go->transform().position(), {0, 0, 30}), 1e-3f);
    // Its lifetime ends it.
    StepSeconds(6.1);
    EXPECT_FALSE(go);
}

TEST_F(ProjectilesTest, BulletLeavesItsImpactEffectAndGoesOnACollision) {
    auto effect = Template("Spark");
    auto go = Make("Bullet", {0, 0, 0});
    QuietBody(*go);
    auto bullet = go->AddComponent<IMoverBullet>();
    bullet->Lifetime = 5;
    bullet->destroy = effect;
    Step();
    bullet->OnCollisionEnter(engine::Collision{});
    Step();
    EXPECT_FALSE(go);
    EXPECT_EQ(Clones("Spark"), 1);
}

TEST_F(ProjectilesTest, MissileWithoutSeekerLosesItsTargetOutsideTheCone) {
    auto target = Make("Target", {0, 0, 50}, "Enemy");
    auto go = Make("Missile", {0, 0, 0});
    auto missile = go->AddComponent<IMoverMissile>();
    missile->Target = target;
    missile->Damping = 0;  // it cannot turn: the target can leave the cone
    Step(2);
    EXPECT_TRUE(missile->Target == target);
    EXPECT_TRUE(missile->Target2 == target);
    target->transform().SetPosition({50, 0, -10});
    Step();
    EXPECT_FALSE(missile->Target);
    // Without the seeker nothing new is picked up, even straight ahead.
    Make("Other", {0, 0, 20}, "Enemy");
    Step(60);
    EXPECT_FALSE(missile->Target);
}

TEST_F(ProjectilesTest, SeekerWaitsItsFramesThenLocksTheNearestTaggedObjectInFront) {
    Make("Far", {0, 0, 60}, "Enemy");
    auto near = Make("Near", {2, 0, 30}, "Enemy");
    Make("Behind", {0, 0, -10}, "Enemy");
    Make("Out of reach", {0, 0, 200}, "Enemy");
    Make("Untagged", {0, 0, 5});
    auto go = Make("Missile", {0, 0, 0});
    auto missile = go->AddComponent<IMoverMissile>();
    missile->Seeker = true;
    missile->DurationLock = 5;
    missile->Damping = 0;
    Step(6);  // DurationLock + 1 frames of counting
    EXPECT_FALSE(missile->Target);
    EXPECT_EQ(missile->timetorock, 6);
    Step();
    EXPECT_TRUE(missile->Target == near);
    EXPECT_TRUE(missile->locked);
}

TEST_F(ProjectilesTest, LockPreferenceIsWrittenOnlyWhenItChanges) {
    auto player = Make("Player", {0, 0, 40}, "Player");
    auto go = Make("Missile", {0, 0, 0});
    auto missile = go->AddComponent<IMoverMissile>();
    missile->Player = player;
    missile->Target = player;
    Step(3);
    EXPECT_EQ(engine::Preferences::GetInt("Lock"), 1);
    engine::Preferences::Save();
    // The store stays clean although the missile keeps checking every step.
    Step(3);
    EXPECT_FALSE(engine::Preferences::IsDirty());
}

TEST_F(ProjectilesTest, HomingMissileInsideFocusDistanceFliesStraightAndNeverTurnsBack) {
    auto target = Make("Target", {0, 0, 20}, "Enemy");
    auto go = Make("Homing", {0, 0, 0});
    auto homing = go->AddComponent<HomingMissile>();
    homing->targetTag = "Enemy";
    homing->speed = 30;
    Step();
    ASSERT_TRUE(homing->target);
    StepSeconds(0.6);  // inside the focus distance by now
    EXPECT_FALSE(homing->isFollowingTarget);
    // The target moves away sideways; the missile keeps its last heading.
    target->transform().SetPosition({100, 0, 20});
    StepSeconds(1);
    const Vector3 p = go->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_GT(p.z, 40);
}

TEST_F(ProjectilesTest, HomingMissileFacingItsTargetTurnsAtItsRate) {
    Make("Target", {20, 0, 20}, "Enemy");
    auto go = Make("Homing", {0, 0, 0});
    auto homing = go->AddComponent<HomingMissile>();
    homing->targetTag = "Enemy";
    homing->faceTarget = true;
    homing->rotationSpeed = 1;  // radians per second
    Step(30);
    // Half a second: about half a radian of the quarter turn (0.785) toward the target.
    const float yaw = go->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, 0.5f * 57.29578f, 1.5f);
}

TEST_F(ProjectilesTest, HomingMissileTagErrorsAndMissingTarget) {
    auto empty = Make("No tag", {0, 0, 0});
    empty->AddComponent<HomingMissile>();
    Step(2);
    // Once at creation and once per frame.
    EXPECT_EQ(logs.Count("Please enter the tag of the object you'd like to target"), 3);

    // A tag no object carries: no target, and it flies on along its heading.
    auto lost = Make("Lost", {0, 0, 0});
    lost->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto homing = lost->AddComponent<HomingMissile>();
    homing->targetTag = "Enemy";
    homing->speed = 60;
    StepSeconds(1);
    EXPECT_FALSE(homing->target);
    EXPECT_NEAR(lost->transform().position().x, 60, 1.5f);
}

}  // namespace
