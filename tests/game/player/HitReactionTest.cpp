// The base hit reaction on the test range (sticking the projectile, the
// effects chosen by the enemy's health, the follow release), the hit-effect
// table with its Ground fall-back, and the crosshair reticle.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/HitVfxManager.h"
#include "game/player/hits/Hit_Box.h"
#include "game/player/weapons/AimReticle.h"
#include "tests/game/player/ShootingRange.h"

namespace {

using Controller::AimReticle;
using Managers::HitObjectType;
using Managers::HitVfxManager;
using testing_support::RecordingHitter;

// Fires projectiles at the enemies and the wall of the test range and checks what each impact
// leaves behind: the stuck projectile, the released camera, the blood and the surface effect. Most
// tests set up templates, rows or health first, call Fire, advance one Step so that the hit lands,
// and then let enough game time pass for the timed clean-up. The hit-effect table is also driven
// directly with a hand-made RaycastHit, and the reticle test needs no shot at all. Effects are
// recognised by object name, "FX" under an enemy or a "(Clone)" suffix elsewhere, so a renamed
// copy breaks the counts.
constexpr engine::Vector3 kEnemy1{0, 1.6f, 40};

/// An effect template: a particle system on the root (optional) and one child.
engine::Ref<engine::GameObject> Effect(const std::string& name, bool rootParticles,
                                       bool childParticles) {
    auto root = engine::GameObject::Create(name);
    if (rootParticles) root->AddComponent<engine::ParticleSystem>();
    auto child = engine::GameObject::Create(name + "Child");
    child->transform().SetParent(&root->transform());
    if (childParticles) child->AddComponent<engine::ParticleSystem>();
    root->SetActive(false);  // a template; copies are activated by the test below
    return root;
}

// Looks at direct children only and compares the whole name, so an "FX" nested deeper in the enemy
// is not counted.
int CountNamed(const engine::Transform& parent, const std::string& name) {
    int n = 0;
    for (auto* child : parent.children()) n += child->gameObject()->name() == name ? 1 : 0;
    return n;
}

class HitReactionTest : public testing_support::ShootingRangeTest {};

// The enemy's centre is at z = 40 and the projectile must stop at 39.5, on the near face. Every
// check up to the wait runs after a single Step, so freezing, hiding and switching off the
// collider all belong to the hit itself, not to the later removal.
TEST_F(HitReactionTest, TheProjectileSticksFreezesAndGoesAFifthOfASecondLater) {
    auto bullet = Fire(kEnemy1);
    bullet->BulletVelocity(1200.0f);
    Step();
    EXPECT_TRUE(bullet->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_NEAR(bullet->transform().position().z, 39.5f, 0.01f);  // the enemy's face
    EXPECT_FALSE(bullet->rotationObject->enabled());
    EXPECT_FALSE(bullet->trailEffect->activeSelf());
    EXPECT_FALSE(bullet->GetComponent<engine::Collider>()->enabled());
    // 0.25 s is just past the fifth of a second for which the projectile stays stuck.
    StepGameSeconds(0.25);
    EXPECT_EQ(LiveProjectiles(), 0);
}

// Runs the same shot under three active cameras that differ only in name. "BulletCam" and
// "HalfFollowCameraRig" must lose their follow target on the hit, while "PlayerCoverCam" must keep
// it.
TEST_F(HitReactionTest, OnlyAFollowCameraLetsGoOfItsTarget) {
    auto director = Managers::CameraManager::Instance();
    for (const char* name : {"BulletCam", "HalfFollowCameraRig", "PlayerCoverCam"}) {
        SCOPED_TRACE(name);
        auto cam = engine::GameObject::Create(name);
        auto virtualCam = cam->AddComponent<engine::VirtualCamera>();
        // The range stays alive through the shot, so an empty Follow afterwards means that the hit
        // released it and not that the target was destroyed.
        virtualCam->SetFollow(engine::RefTo(&range->transform()));
        director->activeCamera = virtualCam;
        Fire(kEnemy1);
        Step();
        EXPECT_EQ(static_cast<bool>(virtualCam->Follow()), std::string(name) == "PlayerCoverCam");
        // Lets the stuck projectile disappear before the next camera gets its own shot.
        StepGameSeconds(0.3);
    }
}

// Three shots at one enemy, with hp written straight to the component before each, so that every
// shot meets the health its case needs. The "FX" count runs 1, 2, 2 and finally 0, because earlier
// effects are still alive when the next shot lands.
TEST_F(HitReactionTest, ImpactEffectsFollowTheHealthLeftAfterTheHit) {
    auto& body = Hitter("Enemy1");
    auto blood = Effect("Blood", true, true);
    blood->SetActive(true);
    // Keeps the active template itself far below the range, away from the spot where its copies
    // appear.
    blood->transform().SetPosition({0, -100, 0});
    body.ParticleHit = blood;
    auto damage = Object("Enemy1")->GetComponent<Controller::DamageManager>();

    // Alive: a stripped copy (no root burst, no first child) sticks as "FX".
    damage->hp = 50;
    Fire(kEnemy1);
    Step();
    auto& enemy = Object("Enemy1")->transform();
    ASSERT_EQ(CountNamed(enemy, "FX"), 1);
    auto* survived = enemy.Find("FX");
    // The template has particles on its root and exactly one child. A copy with neither shows that
    // both were stripped, which tells the survived-hit effect from the full one.
    EXPECT_FALSE(survived->gameObject()->GetComponent<engine::ParticleSystem>());
    EXPECT_EQ(survived->childCount(), 0);
    StepGameSeconds(0.3);

    // Dead: the full effect under the hitter.
    damage->hp = 0;
    Fire(kEnemy1);
    Step();
    // One "FX" is left over from the first shot and one is new from this shot.
    EXPECT_EQ(CountNamed(enemy, "FX"), 2);
    StepGameSeconds(0.3);

    // A head leaves the survived-hit effect where it was made.
    body.head = true;
    damage->hp = 50;
    Fire(kEnemy1);
    Step();
    // The count stays at 2 because the effect of a survived head hit is not parented to the enemy.
    // The two counted here are those of the earlier shots.
    EXPECT_EQ(CountNamed(enemy, "FX"), 2);
    StepGameSeconds(16.0);  // 3 x the lifetime
    EXPECT_EQ(CountNamed(enemy, "FX"), 0);
}

// The template is valid and active, so the missing "FX" comes from the hitter having no damage
// component. The projectile must still go away on time.
TEST_F(HitReactionTest, AHitterWithoutADamageComponentShowsNoBlood) {
    auto& finish = Hitter("Finish");
    auto blood = Effect("Blood", true, true);
    blood->SetActive(true);
    finish.ParticleHit = blood;
    Fire({-12, 1.6f, 40});
    Step();
    EXPECT_EQ(CountNamed(Object("Finish")->transform(), "FX"), 0);
    StepGameSeconds(0.25);
    EXPECT_EQ(LiveProjectiles(), 0);
}

// ---- the hit-effect table ----

TEST_F(HitReactionTest, HitEffectsFallBackToGroundAndDropCopiesThatCannotPlay) {
    // The four rows cover the cases of the table: Metal has a template that plays, Wood has a row
    // without templates, Ground is the fall-back, and Glass has a template without any particle
    // system. Rock gets no row on purpose.
    auto& vfx = *HitVfxManager::Instance();
    auto metal = Effect("Metal", true, false);
    // Particles sit on the child only, so this copy also shows that a particle system below the
    // root is enough for an effect to count as playable.
    auto ground = Effect("Ground", false, true);
    auto silent = Effect("Silent", false, false);
    metal->SetActive(true);
    ground->SetActive(true);
    silent->SetActive(true);
    Managers::VFXInfos metalRow, woodRow, groundRow, glassRow;
    metalRow.SetObjectType(HitObjectType::Metal);
    metalRow.SetParticle({metal});
    woodRow.SetObjectType(HitObjectType::Wood);  // a row with no templates
    groundRow.SetObjectType(HitObjectType::Ground);
    groundRow.SetParticle({ground});
    glassRow.SetObjectType(HitObjectType::Glass);
    glassRow.SetParticle({silent});
    vfx.ParticleEffects = {metalRow, woodRow, groundRow, glassRow};

    engine::RaycastHit hit;
    hit.point = {1, 2, 3};
    hit.normal = {0, 1, 0};
    auto copies = [](const std::string& name) {
        int n = 0;
        engine::ForEachObject(
            [&](engine::GameObject& go) {
                // Accepts the clone suffix with or without a space. The template, named plain
                // "Metal", is not counted. The || is evaluated before the ?:, so a matching object
                // adds exactly 1.
                n += go.name() == name + " (Clone)" || go.name() == name + "(Clone)" ? 1 : 0;
                return true;
            },
            true);
        return n;
    };
    vfx.RequestVFX(HitObjectType::Metal, hit);
    vfx.RequestVFX(HitObjectType::Wood, hit);  // empty row: Ground plays
    vfx.RequestVFX(HitObjectType::Rock, hit);  // no row: Ground plays
    Step();
    EXPECT_EQ(copies("Metal"), 1);
    // One copy comes from the empty Wood row and one from the missing Rock row.
    EXPECT_EQ(copies("Ground"), 2);
    EXPECT_FALSE(vfx.CheckAndPlay(&glassRow, hit));  // nothing to play: destroyed
    // The rejected copy is counted only after another Step, which gives its destruction a frame to
    // take effect.
    Step();
    EXPECT_EQ(copies("Silent"), 0);
    StepGameSeconds(5.1);
    EXPECT_EQ(copies("Metal") + copies("Ground"), 0);
}

// Uses the effects of the loaded scene instead of templates built here. The wall's centre is at z
// = 20 and its near face at 19.75, and the effect must sit on that face, pointing back along -z
// toward the shooter.
TEST_F(HitReactionTest, AShotBoxShowsTheImpactOfItsSurfaceWhereTheShotStruck) {
    // The game scene's effect table: splinters for wood, the ground's dust for a
    // surface without effects of its own.
    auto box = Object("Wall")->AddComponent<Controller::Hit_Box>();
    struct Case {
        HitObjectType surface;
        const char* effect;
    };
    for (const Case c : {Case{HitObjectType::Wood, "WoodSplinters(Clone)"},
                         Case{HitObjectType::Rock, "DustImpact(Clone)"}}) {
        SCOPED_TRACE(c.effect);
        // The same box changes its surface between the shots, so the type has to be read at the
        // time of the hit.
        box->_objectType = c.surface;
        Fire({0, 1.6f, 20});
        Step();
        const auto effect = engine::FindGameObject(c.effect);
        ASSERT_TRUE(effect);
        // The effect stands on its own in the scene and is not a child of the wall.
        EXPECT_EQ(effect->transform().parent(), nullptr);
        EXPECT_NEAR(effect->transform().position().z, 19.75f, 0.01f);  // the wall's face
        EXPECT_NEAR(effect->transform().forward().z, -1.0f, 1e-4f);    // out of the wall
        EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->isPlaying());
        // The effect must be gone after its lifetime of about 5 s, which also leaves the range
        // clear for the next surface.
        StepGameSeconds(5.1);
        EXPECT_FALSE(engine::FindGameObject(c.effect));
    }
}

// ---- the reticle ----

TEST_F(HitReactionTest, TheReticleOpensByTheStraightDistanceOfTheAimPoint) {
    auto object = engine::GameObject::Create("Reticle");
    auto reticle = object->AddComponent<AimReticle>();
    auto corner = [&](const char* name) {
        auto go = engine::GameObject::Create(name);
        return go->AddComponent<engine::ui::Image>();
    };
    reticle->TopLeft = corner("TL");
    reticle->BottomRight = corner("BR");
    auto marker = engine::GameObject::Create("AimPoint");
    reticle->AimTargetReticle = marker->AddComponent<engine::ui::RectTransform>();
    marker->AddComponent<engine::ui::Image>();
    const auto& device = engine::Engine::Get().Device();
    const float cx = static_cast<float>(device.screenWidth) / 2.0f;
    const float cy = static_cast<float>(device.screenHeight) / 2.0f;
    marker->transform().SetPosition({cx + 3, cy + 4, 0});  // 5 px away on a diagonal
    // Far above the expected 100, so the upper limit plays no part in the first half of the test.
    reticle->MaxRadius = 1000.0f;
    reticle->BlendTime = 0.05f;
    // Twenty times BlendTime, long enough for the blended radius to settle within the 0.5
    // tolerance.
    StepGameSeconds(1.0);
    EXPECT_NEAR(reticle->m_CurrentRadius, 100.0f, 0.5f);  // 20 x 5
    const auto tl = reticle->TopLeft->transform().position();
    // The top left corner moves by the full radius on each axis, left in x and up in y.
    EXPECT_NEAR(tl.x, cx - reticle->m_CurrentRadius, 1e-3f);
    EXPECT_NEAR(tl.y, cy + reticle->m_CurrentRadius, 1e-3f);
    // The limit holds after a single frame: the radius drops from about 100 to exactly 30 without
    // blending down.
    reticle->MaxRadius = 30.0f;
    Step();
    EXPECT_FLOAT_EQ(reticle->m_CurrentRadius, 30.0f);

    // Reuses the image already made for the top left corner, since only its colour is checked from
    // here on.
    reticle->BLeft = reticle->TopLeft;
    for (const auto focus :
         {AimReticle::CrossFocusState::Enemy, AimReticle::CrossFocusState::Explosion,
          AimReticle::CrossFocusState::Ally}) {
        reticle->crossHairFocus = focus;
        reticle->CrossHairControl(true);
        EXPECT_EQ(reticle->BLeft->color(), AimReticle::FocusColor(focus));
    }
    // Without a focus the cross hair goes back to white, whatever colour was set last.
    reticle->CrossHairControl(false);
    EXPECT_EQ(reticle->BLeft->color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(AimReticle::FocusColor(AimReticle::CrossFocusState::Trap),
              (engine::Color{0, 1, 0, 1}));
}

}  // namespace
