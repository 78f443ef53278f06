/*
 * Checks the ragdoll, hit reaction, action camera, first-person look and car components by
 * building game objects in code, calling the components directly and reading back their state and
 * log lines. The fixture launches the engine with the platform types registered before a test body
 * runs. The ragdoll and hit tests share one small character whose head and spine carry bone data
 * while its gun does not. No test here steps a frame, so the expected results have to be in place
 * as soon as a call returns.
 */
#include "platform/StandIns.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/Platform.h"
#include "platform/actioncam/ActionCamera.h"
#include "platform/motor/FirstPersonMotor.h"
#include "platform/ragdoll/Ragdoll.h"
#include "platform/vehicles/CarController.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;

class StandInsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
        });
    }

    // A character whose body parts are built before the ragdoll wakes, as in a prefab.
    struct Character {
        engine::Ref<platform::Ragdoll> ragdoll;
        engine::Ref<platform::HitReaction> reaction;
        engine::Ref<engine::Collider> head;
        engine::Ref<engine::Collider> spine;
        engine::Ref<engine::Collider> weapon;  // a collider without bone data
    };

    // Builds one body part as a child of the root, with rigidbody, collider and bone data on the
    // same object. Only the collider is returned, since that is what a hit is reported against;
    // the ragdoll gets no list of parts and has to find them below the root.
    static engine::Ref<engine::Collider> AddPart(engine::GameObject& root, const std::string& name,
                                                 int boneIndex, bool isHead) {
        auto part = engine::GameObject::Create(name);
        part->transform().SetParent(&root.transform());
        part->AddComponent<engine::Rigidbody>();
        auto collider = part->AddComponent<engine::BoxCollider>();
        auto bone = part->AddComponent<platform::RagdollBone>();
        bone->boneIndex = boneIndex;
        bone->isHead = isHead;
        return collider;
    }

    static Character MakeCharacter() {
        auto root = engine::GameObject::Create("Enemy");
        Character c;
        // The indices 7 and 2 differ from each other and from -1, the value expected for a
        // collider without bone data, so a hit record shows which part it came from.
        c.head = AddPart(*root, "Head", 7, true);
        c.spine = AddPart(*root, "Spine", 2, false);
        auto gun = engine::GameObject::Create("Gun");
        gun->transform().SetParent(&root->transform());
        c.weapon = gun->AddComponent<engine::BoxCollider>();
        // Added once head, spine and gun hang below the root: the ragdoll test counts two bodies
        // right after this function returns, so a part parented later would not be covered by that
        // count.
        c.ragdoll = root->AddComponent<platform::Ragdoll>();
        c.reaction = root->AddComponent<platform::HitReaction>();
        return c;
    }
};

TEST_F(StandInsTest, RagdollSwitchesBodiesBetweenAnimationAndSimulation) {
    Character c = MakeCharacter();
    ASSERT_EQ(c.ragdoll->bodies().size(), 2u);
    EXPECT_EQ(c.ragdoll->boneColliders().size(), 2u);  // the gun is no body part

    // Reads the bodies afresh on each use. The two flags are expected to move in opposite
    // directions: kinematic without gravity while animated, gravity without kinematic while
    // simulated. The body's name is printed on failure to tell head from spine.
    auto expectBodies = [&](bool kinematic, bool gravity) {
        for (const auto& body : c.ragdoll->bodies()) {
            EXPECT_EQ(body->isKinematic(), kinematic) << body->gameObject()->name();
            EXPECT_EQ(body->useGravity(), gravity) << body->gameObject()->name();
        }
    };
    EXPECT_EQ(c.ragdoll->state(), platform::RagdollState::Animated);
    expectBodies(true, false);

    c.ragdoll->SetRagdoll(true);
    c.ragdoll->SetRagdoll(true);  // no second switch
    EXPECT_EQ(c.ragdoll->state(), platform::RagdollState::Ragdoll);
    expectBodies(false, true);
    // Two requests for the same state count as one switch and log one line; the return to
    // animation below brings the count to 2.
    EXPECT_EQ(c.ragdoll->switchCount(), 1);
    EXPECT_EQ(logs.Count("Ragdoll: Enemy Ragdoll"), 1);

    c.ragdoll->SetRagdoll(false);
    EXPECT_EQ(c.ragdoll->state(), platform::RagdollState::Animated);
    expectBodies(true, false);
    EXPECT_EQ(c.ragdoll->switchCount(), 2);
}

TEST_F(StandInsTest, HitReactionRecordsHitsWithTheirBones) {
    Character c = MakeCharacter();
    c.reaction->Hit(c.head, {0, 0, 3}, {0, 1.7f, 0});
    c.reaction->Hit(c.spine, {4, 0, 0}, {0, 1, 0});
    c.reaction->Hit(c.weapon, {1, 0, 0}, {0.5f, 1, 0});
    // An empty collider is logged and not recorded, which is why four calls leave three hits.
    c.reaction->Hit({}, {1, 0, 0}, {});

    const auto& hits = c.reaction->hits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].boneIndex, 7);
    EXPECT_TRUE(hits[0].isHead);
    EXPECT_EQ(hits[0].force, (Vector3{0, 0, 3}));
    EXPECT_EQ(hits[0].point, (Vector3{0, 1.7f, 0}));
    EXPECT_EQ(hits[1].boneIndex, 2);
    EXPECT_FALSE(hits[1].isHead);
    EXPECT_EQ(hits[2].boneIndex, -1);
    EXPECT_EQ(hits[2].collider, c.weapon);
    // The force is logged as one number: {0, 0, 3} has length 3.
    EXPECT_TRUE(logs.Contains("HitReaction: Enemy bone 7 force 3"));
    EXPECT_TRUE(logs.Contains("HitReaction: hit without a collider ignored"));
}

TEST_F(StandInsTest, ActionCameraPresetRecordsNoticesWithTheBaseDistanceInForce) {
    EXPECT_FALSE(platform::ActionCameraHolder::Find());
    auto holder =
        engine::GameObject::Create("ActionCam")->AddComponent<platform::ActionCameraHolder>();
    ASSERT_EQ(platform::ActionCameraHolder::Find(), holder);
    ASSERT_NE(holder->environment(), nullptr);
    holder->environment()->wind = {1, 0, -0.5f};
    ASSERT_NE(holder->actionCamera(), nullptr);

    auto preset = holder->actionCamera()->GetPreset();
    ASSERT_NE(preset, nullptr);
    auto arrow = engine::GameObject::Create("Arrow");
    auto target = engine::GameObject::Create("Target")->AddComponent<engine::BoxCollider>();
    preset->OnShot(arrow);
    // The distance changes between notices to show that a notice keeps the value of its own
    // moment: the first detection must still read 4 after the preset has moved on to 9.
    preset->baseDistance = 4;
    preset->OnFirstDetect(arrow, target, {0, 1, 20});
    preset->baseDistance = 9;
    preset->OnTargetDetect(arrow, target, {0, 1, 30});
    // The projectile keeps its preset even when the camera stops handing one out.
    holder->actionCamera()->SetPreset(nullptr);
    EXPECT_EQ(holder->actionCamera()->GetPreset(), nullptr);
    // Still callable because the local handle shares ownership of the preset; the camera letting
    // go of it neither ends it nor clears its earlier notices.
    preset->OnDestroy();

    using Kind = platform::PresetNoticeKind;
    const auto& n = preset->notices();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].kind, Kind::Shot);
    EXPECT_EQ(n[0].projectile, arrow);
    EXPECT_EQ(n[1].kind, Kind::FirstDetect);
    EXPECT_EQ(n[1].baseDistance, 4);
    EXPECT_EQ(n[1].point, (Vector3{0, 1, 20}));
    EXPECT_EQ(n[1].reaction, target);
    EXPECT_EQ(n[2].kind, Kind::TargetDetect);
    EXPECT_EQ(n[2].baseDistance, 9);
    EXPECT_EQ(n[3].kind, Kind::Destroy);
    EXPECT_FALSE(n[3].projectile);
    EXPECT_TRUE(logs.Contains("ActionCamera: Shot Arrow"));

    // A holder authored without environment or camera offers neither.
    ASSERT_TRUE(engine::SetField([&](engine::Describer& d) { holder->Describe(d); },
                                 "hasEnvironment", engine::Value(false)));
    // Both switches are set by field name through Describe. The asserts stop the test if a name is
    // not found, as the null checks below would then say nothing about the switches.
    ASSERT_TRUE(engine::SetField([&](engine::Describer& d) { holder->Describe(d); },
                                 "hasActionCamera", engine::Value(false)));
    EXPECT_EQ(holder->environment(), nullptr);
    EXPECT_EQ(holder->actionCamera(), nullptr);
}

TEST_F(StandInsTest, MotorClampsLookAndIgnoresInputWhileDisabled) {
    auto motor = engine::GameObject::Create("AimRig")->AddComponent<platform::FirstPersonMotor>();
    motor->sensitivityX = 10;
    motor->sensitivityY = 10;
    // Only the yaw limits are set here; the pitch limit of 60 either way in the table is the
    // motor's own.
    motor->minimumX = -45;
    motor->maximumX = 45;
    struct Case {
        engine::Vector2 delta;
        float yaw;
        float pitch;
    };
    // Each step starts from the previous pose.
    const Case cases[] = {
        {{1, 2}, 10, 20},        // within limits
        {{3, 5}, 40, 60},        // pitch reaches its maximum
        {{2, 1}, 45, 60},        // both held at the limits
        {{-12, -20}, -45, -60},  // straight through to the other limits
        {{0.5f, 3}, -40, -30},   // back inside, no stored overshoot
    };
    // The clamped pose is the start of the next step. In the fourth case yaw goes 45 - 120 = -75
    // and is held at -45, and pitch goes 60 - 200 = -140 and is held at -60; the fifth then gives
    // -45 + 5 = -40 and -60 + 30 = -30.
    for (const Case& c : cases) {
        ASSERT_TRUE(motor->Look(c.delta));
        EXPECT_FLOAT_EQ(motor->yaw(), c.yaw) << c.delta.x << "," << c.delta.y;
        EXPECT_FLOAT_EQ(motor->pitch(), c.pitch) << c.delta.x << "," << c.delta.y;
    }
    // Euler angles read back from 0 up to 360, so a yaw of -40 appears as 360 - 40 = 320.
    const Vector3 euler = motor->transform().localEulerAngles();
    EXPECT_NEAR(euler.y, 320.0f, 1e-3f);  // yaw -40
    EXPECT_NEAR(euler.x, 30.0f, 1e-3f);   // pitch down 30 turns x by +30

    motor->SetEnabled(false);
    // A disabled motor reports false and leaves the pose where the last accepted look put it.
    EXPECT_FALSE(motor->Look({3, 3}));
    EXPECT_FLOAT_EQ(motor->yaw(), -40);
    EXPECT_FLOAT_EQ(motor->pitch(), -30);
}

TEST_F(StandInsTest, CarSwitchesOffOnceOnExplosion) {
    auto car = engine::GameObject::Create("Truck")->AddComponent<platform::CarController>();
    EXPECT_TRUE(car->engineRunning);
    car->SwitchOff("explosion");
    // The second call must change nothing: the first reason stays and the log line is not
    // repeated.
    car->SwitchOff("second blast");
    EXPECT_FALSE(car->engineRunning);
    EXPECT_FALSE(car->enabled());
    EXPECT_EQ(car->switchOffReason(), "explosion");
    EXPECT_EQ(logs.Count("CarController: Truck switched off"), 1);
}

}  // namespace
