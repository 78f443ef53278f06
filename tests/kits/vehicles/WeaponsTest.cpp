// Launchers and volley weapons on the virtual clock: magazine and reload,
// the fire-rate timing, spread and spawn points, lock-on by tag and the GUI
// calls that show it, volleys alternating their muzzles, controllers.

#include <gtest/gtest.h>

#include <cmath>

#include "KitTest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "kits/vehicles/projectiles/Projectiles.h"
#include "kits/vehicles/weapons/IWeapon.h"
#include "kits/vehicles/weapons/IWeaponLauncher.h"

namespace {

using engine::GuiCall;
using engine::Vector3;
using IFly::IWeapon;
using IFly::IWeaponController;
using IFly::IWeaponLauncher;

// Sets up launchers in code and gathers what they fire by object name. A copy of a template is
// called after it with "(Clone)" added, so the tests that collect shots name their template
// "Shot".
class WeaponsTest : public kit_testing::KitTest {
protected:
    // Builds a launcher at the origin, facing +z, whose shot is an inactive template with an
    // IMoverMissile on it. Each test sets its remaining fields before the first step. Shots()
    // finds the copies only under the default shotName.
    engine::Ref<IWeaponLauncher> MakeLauncher(const std::string& shotName = "Shot") {
        shot = Template(shotName);
        shot->AddComponent<IFly::IMoverMissile>();
        auto go = Make("Launcher", {0, 0, 0});
        auto launcher = go->AddComponent<IWeaponLauncher>();
        launcher->Missile = shot;
        launcher->OnActive = true;
        return launcher;
    }

    // The template itself does not match, since its name lacks "(Clone)", and destroyed copies are
    // skipped. The copies come out in the order the scenes hold them, which the tests read as
    // firing order.
    std::vector<engine::Ref<engine::GameObject>> Shots() const {
        std::vector<engine::Ref<engine::GameObject>> out;
        for (auto* scene : engine::Engine::Get().Scenes().LoadedScenes())
            for (const auto& go : scene->objects())
                if (!go->IsDestroyed() && go->name() == "Shot(Clone)") out.emplace_back(go);
        return out;
    }

    // Sets just a name, which the recorded GUI calls are compared by, and a size. Half of 32 by 16
    // gives the offsets of 16 and 8 in the GUI test.
    static std::shared_ptr<engine::Texture> Texture(const std::string& name) {
        auto t = std::make_shared<engine::Texture>();
        t->SetName(name);
        t->width = 32;
        t->height = 16;
        return t;
    }

    // The template from the latest MakeLauncher call; another call replaces it.
    engine::Ref<engine::GameObject> shot;
};

TEST_F(WeaponsTest, EmptyMagazineFiresNothingAndReloadsOverReloadTime) {
    auto launcher = MakeLauncher();
    launcher->Ammo = 0;
    launcher->AmmoMax = 4;
    launcher->ReloadTime = 1;
    // Half of the 1 second reload, so ReloadingProcess should read about 0.5. A Shoot in this
    // state must neither launch anything nor take Ammo below 0.
    StepSeconds(0.5);
    launcher->Shoot();
    EXPECT_EQ(Clones("Shot"), 0);
    EXPECT_TRUE(launcher->Reloading);
    EXPECT_NEAR(launcher->ReloadingProcess, 0.5f, 0.05f);
    EXPECT_EQ(launcher->Ammo, 0);
    // 0.5 + 0.55 = 1.05 seconds, just past ReloadTime. The magazine then goes from 0 to AmmoMax in
    // one go.
    StepSeconds(0.55);
    EXPECT_FALSE(launcher->Reloading);
    EXPECT_EQ(launcher->Ammo, 4);
    launcher->Shoot();
    EXPECT_EQ(Clones("Shot"), 1);
    EXPECT_EQ(launcher->Ammo, 3);
}

TEST_F(WeaponsTest, FireRateAllowsAShotOnlyAfterTwiceTheRate) {
    struct Case {
        double gap;
        int shots;
    };
    // With FireRate 0.1 the limit lies at 0.2 seconds: a gap of 0.15 swallows the second shot and
    // a gap of 0.25 lets it through.
    for (const Case c : {Case{0.15, 1}, Case{0.25, 2}}) {
        SCOPED_TRACE(c.gap);
        auto launcher = MakeLauncher();
        launcher->FireRate = 0.1f;
        launcher->Ammo = 100;
        // Well past the 0.2 second limit, so the first Shoot is not held back itself.
        StepSeconds(0.5);
        // Copies from the previous case may still be alive, so the shots are counted as a
        // difference.
        const int before = Clones("Shot");
        launcher->Shoot();
        StepSeconds(c.gap);
        launcher->Shoot();
        EXPECT_EQ(Clones("Shot") - before, c.shots);
        // Takes this launcher out of play before the next case builds its own.
        launcher->gameObject()->SetActive(false);
    }
}

TEST_F(WeaponsTest, ShotSpreadsBulletsFromItsSpawnPointsInTurn) {
    auto launcher = MakeLauncher();
    auto left = Make("Left", {-2, 0, 1});
    auto right = Make("Right", {2, 0, 1});
    launcher->MissileOuter = {engine::RefTo(&left->transform()),
                              engine::RefTo(&right->transform())};
    // Three missiles leave with one Shoot, yet it costs one round: Ammo goes from 5 to 4.
    launcher->NumBullet = 3;
    launcher->Spread = 10;
    launcher->Ammo = 5;
    launcher->InfinityAmmo = false;
    StepSeconds(0.5);
    launcher->Shoot();
    auto first = Shots();
    ASSERT_EQ(first.size(), 3u);
    for (const auto& s : first) {
        // All three missiles of a shot share one spawn point; the turn passes to the next point
        // per shot, not per missile.
        EXPECT_EQ(s->transform().position(), (Vector3{-2, 0, 1}));
        // Spread 10: each axis off by at most 0.1 before normalising.
        const Vector3 f = s->transform().forward();
        // The worst case is (0.1, 0.1, 0.9) before normalising. Its length is about 0.911, so z
        // becomes about 0.988, still above the bound.
        EXPECT_GT(f.z, 0.98f);
        EXPECT_EQ(s->GetComponent<IFly::IMoverMissile>()->Owner, launcher->gameObject());
    }
    EXPECT_FALSE(left->activeSelf());  // the spent hard point is hidden
    EXPECT_EQ(launcher->Ammo, 4);
    StepSeconds(0.25);
    launcher->Shoot();
    auto all = Shots();
    ASSERT_EQ(all.size(), 6u);
    // The second shot adds three copies behind the first three, so the last one must come from the
    // right-hand point.
    EXPECT_EQ(all.back()->transform().position(), (Vector3{2, 0, 1}));
    // Two points used, so the index has wrapped from 1 back to 0.
    EXPECT_EQ(launcher->currentOuter, 0);
}

TEST_F(WeaponsTest, LockNeedsTimeToLockInRangeAndIsReleasedWhenTurnedAway) {
    auto launcher = MakeLauncher();
    launcher->Seeker = true;
    launcher->TimeToLock = 2;
    launcher->DistanceLock = 200;
    // At 100 this one is within DistanceLock; the one at 400 is not and must never be chosen.
    auto enemy = Make("Bandit", {0, 0, 100}, "Enemy");
    Make("Too far", {0, 0, 400}, "Enemy");
    StepSeconds(1.5);
    EXPECT_FALSE(launcher->target);
    // 1.5 + 0.6 = 2.1 seconds, just past TimeToLock.
    StepSeconds(0.6);
    EXPECT_TRUE(launcher->target == enemy);
    // Turning away releases at once and restarts the wait.
    launcher->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Step();
    EXPECT_FALSE(launcher->target);
    launcher->transform().SetRotation(engine::Quaternion::identity());
    // Had the earlier waiting time been kept, the lock would be back by now. The full 2 seconds
    // have to pass again.
    StepSeconds(1.5);
    EXPECT_FALSE(launcher->target);
    StepSeconds(0.6);
    EXPECT_TRUE(launcher->target == enemy);
    // A launched seeker takes the lock as its target.
    launcher->Shoot();
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_TRUE(Shots()[0]->GetComponent<IFly::IMoverMissile>()->Target == enemy);
}

TEST_F(WeaponsTest, GuiPassDrawsTheLockAndItsLabel) {
    auto camera = Make("Main Camera", {0, 0, 0}, "MainCamera");
    camera->AddComponent<engine::Camera>();
    auto launcher = MakeLauncher();
    launcher->Seeker = true;
    launcher->TimeToLock = 0.5f;
    launcher->TargetLockedTexture = Texture("Locked");
    launcher->TargetLockOnTexture = Texture("LockOn");
    launcher->Name = "Rockets";
    // Straight ahead of the camera, so it lands in the middle of the screen. The odd .7 shows that
    // the label cuts the distance to whole metres: rounding would give 121.
    Make("Bandit", {0, 0, 120.7f}, "Enemy");
    StepSeconds(1);
    ASSERT_TRUE(launcher->target);
    // A reference to the recorded pass, so the checks on it come before the next step.
    const auto& calls = engine::GUI::LastPass();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, GuiCall::Kind::Texture);
    EXPECT_EQ(calls[0].texture, "Locked");
    // Centred on the target's screen point (the middle of the screen), y from the top.
    const float midX = 1080 / 2.0f, midY = 2340 / 2.0f;
    // 540 - 16 = 524 across and 1170 - 8 = 1162 down: the screen's middle less half the texture's
    // size.
    EXPECT_NEAR(calls[0].rect.x, midX - 16, 0.5f);
    EXPECT_NEAR(calls[0].rect.y, midY - 8, 0.5f);
    EXPECT_EQ(calls[1].kind, GuiCall::Kind::Label);
    EXPECT_EQ(calls[1].text, "Bandit 120m.");
    EXPECT_EQ(calls[1].color, engine::Color::red());
    EXPECT_EQ(calls[1].fontSize, 15);
    EXPECT_NEAR(calls[1].rect.x, midX + 40, 0.5f);
    EXPECT_NEAR(calls[1].rect.width, 200, 1e-3f);
    EXPECT_EQ(calls[2].texture, "LockOn");
    // Nothing is drawn once the launcher is not the active one.
    launcher->OnActive = false;
    // LastPass keeps what was drawn last, so a new frame must run before it can come out empty.
    Step();
    EXPECT_TRUE(engine::GUI::LastPass().empty());
}

// A Missile weapon is limited by its hard points: bulletsPerVolley asks for 4, but two muzzles
// give two shots. The fire flag alone sets it off, so the shots carry no Target.
TEST_F(WeaponsTest, VolleyAlternatesItsMuzzlesAndFiresWithoutATargetByFlag) {
    auto bullet = Template("Shot");
    // Outlives the steps of this test, so no shot disappears before it is counted.
    bullet->AddComponent<IFly::IMoverBullet>()->Lifetime = 10;
    auto go = Make("Rack", {0, 0, 0});
    auto a = Make("Muzzle A", {-1, 0, 0});
    auto b = Make("Muzzle B", {1, 0, 0});
    auto weapon = go->AddComponent<IWeapon>();
    weapon->type = IWeapon::Type::Missile;
    weapon->Bullet = bullet;
    weapon->BulletOut = {engine::RefTo(&a->transform()), engine::RefTo(&b->transform())};
    weapon->bulletsPerVolley = 4;
    weapon->fire = true;
    StepSeconds(1);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 2u);  // one per hard point
    EXPECT_EQ(shots[0]->transform().position(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(shots[1]->transform().position(), (Vector3{1, 0, 0}));
    EXPECT_FALSE(shots[0]->GetComponent<IFly::IMoverBullet>()->Target);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(weapon->numberOfBullets, 0);
    // Reloading refills the rack and shows the hard points again.
    weapon->fire = false;
    // fire is cleared first so that the refilled rack does not empty itself again before the count
    // is read.
    weapon->Reload = true;
    Step(2);
    // One round for each of the two hard points.
    EXPECT_EQ(weapon->numberOfBullets, 2);
    EXPECT_TRUE(a->activeSelf());
}

// Here fire stays untouched: a Target together with EnemyInRange starts the attack, and each
// bullet of the volley receives that Target.
TEST_F(WeaponsTest, GunVolleyAtATargetInRangeHandsItTheTarget) {
    auto bullet = Template("Shot");
    bullet->AddComponent<IFly::IMoverBullet>()->Lifetime = 10;
    auto enemy = Make("Bandit", {0, 0, 50}, "Enemy");
    auto weapon = Make("Gun", {0, 0, 0})->AddComponent<IWeapon>();
    weapon->Bullet = bullet;
    weapon->Target = enemy;
    weapon->EnemyInRange = true;
    weapon->timeBetweenAttacks = 0.5f;
    weapon->bulletsPerVolley = 3;
    StepSeconds(1.2);
    auto shots = Shots();
    EXPECT_EQ(shots.size(), 3u);  // one volley so far
    EXPECT_EQ(weapon->attackCount, 1);
    // What is left in the gun's default supply after this one volley.
    EXPECT_EQ(weapon->numberOfBullets, 357);
    for (const auto& s : shots) EXPECT_TRUE(s->GetComponent<IFly::IMoverBullet>()->Target == enemy);
}

TEST_F(WeaponsTest, FlareLandsAndFansItsShotsOncePerLanding) {
    // The template has no mover, so the copies stay where they were spawned and their height and
    // angle can be checked exactly.
    auto flare = Template("Shot");
    auto weapon = Make("Dispenser", {0, 3, 0})->AddComponent<IWeapon>();
    weapon->type = IWeapon::Type::Flare;
    weapon->Bullet = flare;
    weapon->numberOfBullets = 3;
    weapon->angleBetweenBullets = 20;
    Step();                                        // the flare steps on the frame time
    for (int i = 0; i < 15; ++i) weapon->Flare();  // 5 × frame time each: down in 12 calls
    EXPECT_TRUE(weapon->landed);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0]->transform().position().y, 0.5f, 1e-4f);
    // Three shots 20 degrees apart are centred on the heading: -20, 0 and 20. Euler angles read
    // back as 0 to 360, so -20 appears as 340.
    EXPECT_NEAR(shots[0]->transform().eulerAngles().y, 340, 1e-2f);
    EXPECT_NEAR(shots[2]->transform().eulerAngles().y, 20, 1e-2f);
    // The weapon is still called after landing; landed has to hold back a second fan.
    for (int i = 0; i < 10; ++i) weapon->Flare();
    EXPECT_EQ(Shots().size(), 3u);  // no second fan before it has risen again
}

TEST_F(WeaponsTest, ControllerKeepsOneLauncherActive) {
    // Without launchers every call must be harmless and the index must stay at 0.
    auto empty = Make("Empty", {0, 0, 0})->AddComponent<IWeaponController>();
    Step();
    EXPECT_TRUE(empty->WeaponLists.empty());
    EXPECT_FALSE(empty->GetCurrentWeapon());
    empty->LaunchWeapon();
    empty->SwitchWeapon();
    EXPECT_EQ(empty->CurrentWeapon, 0);

    auto rig = Make("Rig", {0, 0, 0});
    for (const char* name : {"Gun", "Rockets"}) {
        auto child = Make(name, {0, 0, 0});
        // The controller finds its launchers among its children, so they are attached before it is
        // added.
        child->transform().SetParent(&rig->transform());
        child->AddComponent<IWeaponLauncher>();
    }
    auto controller = rig->AddComponent<IWeaponController>();
    controller->ShowCrosshair = true;
    // Comes before the first step, so the launchers must already be collected for the switch to
    // move from the first to the second.
    controller->SwitchWeapon();
    Step();
    ASSERT_EQ(controller->WeaponLists.size(), 2u);
    EXPECT_FALSE(controller->WeaponLists[0]->OnActive);
    EXPECT_TRUE(controller->WeaponLists[1]->OnActive);
    // The crosshair setting reaches the inactive launcher as well, and Owner is the object that
    // carries the controller.
    EXPECT_TRUE(controller->WeaponLists[0]->ShowCrosshair);
    EXPECT_EQ(controller->WeaponLists[0]->Owner, rig);
}

}  // namespace
