/*
 * Runs the physics simulation over many steps and checks motion, contact and trigger calls,
 * collision rules and character movement. Small components do the work inside the fixed step: one
 * pushes a body, one writes scripted poses, and recorders from the support header keep a journal
 * of the calls an object hears. A test builds its scene, advances it with Step() or StepSeconds(),
 * then reads positions, velocities or journals. Fixtures derived from the base one add a trigger
 * volume with a kinematic walker, or a ground box to fall on. Poses, forces and settings have to
 * be set before the step that is to use them.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "support/EngineTest.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::MakeBall;
using physics_test::MakeBox;

class PhysicsSimulationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("engine/physics/layers"));
    }

    static Ref<ContactRecorder> Record(const Ref<GameObject>& go) {
        return go->AddComponent<ContactRecorder>();
    }

    /// The calls one object heard, repeats folded ("enter", "stay", "exit").
    static std::vector<std::string> Folded(const std::vector<std::string>& journal,
                                           const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : journal) {
            // rfind() with position 0 can match only at the start, so this keeps the lines written
            // by the object named `prefix`.
            if (line.rfind(prefix + " ", 0) != 0) continue;
            const std::string call = line.substr(prefix.size() + 1);
            // Only neighbouring repeats are folded. "enter, stay, stay, exit" becomes three
            // entries, while a second visit later on shows up again as a new "enter".
            if (out.empty() || out.back() != call) out.push_back(call);
        }
        return out;
    }
};

/// Pushes the body once in a fixed step and reads its velocity in the next.
class PushOnce final : public engine::Component {
public:
    Vector3 push;
    ForceMode mode = ForceMode::Force;
    int steps = 0;
    Vector3 after{0, 0, 0};
    void FixedUpdate() override {
        auto rb = GetComponent<Rigidbody>();
        // The force given here is applied by the physics step that follows this call, so the
        // velocity read in the next call reflects exactly one step. Later calls only count on.
        if (steps == 0) rb->AddForce(push, mode);
        if (steps == 1) after = rb->velocity();
        ++steps;
    }
};

TEST_F(PhysicsSimulationTest, ForceModesScaleByMassAndStepAsTheContractSays) {
    struct Case {
        ForceMode mode;
        float expectedX;  // after one 0.02 s step, mass 2, push 10
    };
    // With push 10, mass 2 and a step of 0.02 s the expected speeds are 0.1, 0.2, 5 and 10. Mass
    // matters for Force and Impulse, step length for Force and Acceleration.
    const std::vector<Case> cases = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    std::vector<Ref<PushOnce>> pushers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The balls are 10 apart so that none can touch another and disturb its velocity.
        auto rb = MakeBall("Ball" + std::to_string(i), {static_cast<float>(i) * 10, 0, 0});
        rb->SetUseGravity(false);
        rb->SetMass(2);
        auto push = rb->gameObject()->AddComponent<PushOnce>();
        push->push = {10, 0, 0};
        push->mode = cases[i].mode;
        pushers.push_back(push);
    }
    // This is ten fixed steps, well over the two that each pusher needs.
    StepSeconds(0.2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(engine::EnumToString(cases[i].mode));
        EXPECT_NEAR(pushers[i]->after.x, cases[i].expectedX, 1e-4f);
        EXPECT_NEAR(pushers[i]->after.y, 0.0f, 1e-5f);
    }
}

TEST_F(PhysicsSimulationTest, ExplosionPushesFullyAtTheCentreHalfAtHalfRadiusAndNotBeyond) {
    struct Case {
        const char* where;
        Vector3 bodyAt;  // sphere of radius 0.5; the explosion is at the origin
        float upwards;
        Vector3 expected;  // velocity after an impulse of 10 on mass 2, radius 10
    };
    // Half strength gives a speed of 2.5, split evenly between x and y, about 1.77 each.
    const float diagonal = 2.5f * 0.70710678f;
    // Full strength gives 10 / 2 = 5. The falloff uses the nearest point of the body: a ball at
    // 5.5 is 5 away and gets half, one at 8.5 is 8 away and gets a fifth. In the lifted case the
    // push comes from 5.5 below the explosion, hence the diagonal, but its strength is still that
    // of the unlifted distance.
    const std::vector<Case> cases = {
        {"centre (inside the body)", {0.25f, 0, 0}, 0, {5, 0, 0}},
        {"half radius from the nearest point", {5.5f, 0, 0}, 0, {2.5f, 0, 0}},
        {"four fifths of the radius", {8.5f, 0, 0}, 0, {1, 0, 0}},
        {"beyond the radius", {10.6f, 0, 0}, 0, {0, 0, 0}},
        {"half radius, lifted", {5.5f, 0, 0}, 5.5f, {diagonal, diagonal, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto rb = MakeBall("Ball", c.bodyAt);
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddExplosionForce(10, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
        // No step is run: an impulse has to show in the velocity at once.
        const Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        // The ball is removed before the next is made, since the cases place them close enough to
        // overlap.
        engine::DestroyImmediate(rb->gameObject());
    }
    // Radius 0: full force at any distance; a kinematic body is not pushed.
    auto far = MakeBall("Far", {50.5f, 0, 0});
    far->SetUseGravity(false);
    far->AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(far->velocity().x, 10.0f, 1e-3f);
    auto fixed = MakeBall("Fixed", {2, 0, 0});
    fixed->SetIsKinematic(true);
    // The ball is well within the radius of 10, so its being kinematic is the only thing that
    // keeps it still.
    fixed->AddExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(fixed->velocity().magnitude(), 0.0f, 1e-6f);
}

// Sets up a trigger volume spanning -1 to 1 on each axis and a walker that starts outside it at x
// = -4. Volume, walker root and foot each carry a recorder, so a test can compare what every side
// heard.
class TriggerTest : public PhysicsSimulationTest {
protected:
    void SetUp() override {
        PhysicsSimulationTest::SetUp();
        volume = MakeBox("Volume", {0, 0, 0}, {2, 2, 2});
        volume->SetIsTrigger(true);
        volumeLog = Record(volume->gameObject());
        // A kinematic body on the root, its collider on a child.
        root = GameObject::Create("Walker");
        root->transform().SetPosition({-4, 0, 0});
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        rootLog = Record(root);
        foot = MakeBox("Foot", {-4, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Parenting keeps the foot at x = -4, the same place as the root, so both share one x
        // during a walk.
        foot->transform().SetParent(&root->transform());
        footLog = Record(foot->gameObject());
    }

    /// Moves the walker along x by `dx` per frame for `frames` frames.
    void Walk(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Each frame moves on from the current position, so `dx` adds up and physics sees
            // every place in between.
            root->transform().SetPosition(root->transform().position() + Vector3{dx, 0, 0});
            Step();
        }
    }

    Ref<engine::BoxCollider> volume;
    Ref<engine::BoxCollider> foot;
    Ref<GameObject> root;
    Ref<ContactRecorder> volumeLog, rootLog, footLog;
};

TEST_F(TriggerTest, KinematicBodyPassingThroughAVolumeGetsEnterStayExitInOrderOnBothSides) {
    Walk(0.2f, 40);  // from x = -4 to x = 4
    const std::vector<std::string> once = {"enter Foot", "stay Foot", "exit Foot"};
    // The foot reaches 0.25 from its centre, so it overlaps the volume while its x is between
    // -1.25 and 1.25.
    EXPECT_EQ(Folded(*volumeLog->journal, "Volume"), once);
    const std::vector<std::string> heard = {"enter Volume", "stay Volume", "exit Volume"};
    EXPECT_EQ(Folded(*footLog->journal, "Foot"), heard);
    // The root has no collider of its own. It hears the calls of its child's collider because it
    // holds the body.
    EXPECT_EQ(Folded(*rootLog->journal, "Walker"), heard);
    const auto stays =
        std::count(volumeLog->journal->begin(), volumeLog->journal->end(), "Volume stay Foot");
    // The overlap is 2.5 units wide, about 12 frames at 0.2 each, which leaves ample room for more
    // than three stays.
    EXPECT_GT(stays, 3);
    // A trigger overlap must not be reported as a collision as well.
    EXPECT_TRUE(volumeLog->collisions.empty());
}

TEST_F(TriggerTest, DeactivatedOrDestroyedObjectsRaiseNoFurtherCalls) {
    // Twenty frames of 0.2 bring the walker from -4 to 0, the middle of the volume.
    Walk(0.2f, 20);  // inside
    ASSERT_EQ(Folded(*volumeLog->journal, "Volume"),
              (std::vector<std::string>{"enter Foot", "stay Foot"}));
    root->SetActive(false);
    // The copy is taken after the deactivation, so the comparison covers the calls from that
    // moment on.
    const auto before = *volumeLog->journal;
    Walk(0.2f, 20);
    EXPECT_EQ(*volumeLog->journal, before);
    // Back in: a fresh enter; then the volume is destroyed mid-stay.
    root->transform().SetPosition({0, 0, 0});
    root->SetActive(true);
    Step(3);
    EXPECT_EQ(Folded(*volumeLog->journal, "Volume").back(), "stay Foot");
    // One enter comes from the first walk and one from the reactivation inside the volume.
    EXPECT_EQ(
        std::count(volumeLog->journal->begin(), volumeLog->journal->end(), "Volume enter Foot"), 2);
    engine::DestroyImmediate(volume->gameObject());
    const auto footBefore = *footLog->journal;
    // The foot still stands where the volume was, so any leftover overlap would show up as further
    // calls in these frames.
    Step(5);
    EXPECT_EQ(*footLog->journal, footBefore);
}

TEST_F(TriggerTest, NoCallsWithoutABodyOnEitherSide) {
    auto wall = MakeBox("Wall", {-4, 0, 3});
    auto log = Record(wall->gameObject());
    for (int i = 0; i < 40; ++i) {
        wall->transform().SetPosition(wall->transform().position() + Vector3{0, 0, -0.15f});
        Step();
    }
    EXPECT_TRUE(log->journal->empty());
    EXPECT_EQ(
        std::count(volumeLog->journal->begin(), volumeLog->journal->end(), "Volume enter Wall"), 0);
}

/// A trigger answers whether shapes overlap this step: a shape just inside
/// its surface is in, one just outside is out at once, one deep inside stays
/// in, for each kind of shape and for each collider of a body on its own.
TEST_F(TriggerTest, OverlapIsDecidedAtTheSurfaceForEachShapeAndEachCollider) {
    foot->gameObject()->SetActive(false);
    struct Case {
        const char* name;
        std::function<void(GameObject&)> shape;  // reaches 0.25 from its centre along x
    };
    const std::vector<Case> cases = {
        {"Cube",
         [](GameObject& go) {
             go.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
         }},
        {"Ball",
         [](GameObject& go) { go.AddComponent<engine::SphereCollider>()->SetRadius(0.25f); }},
        {"Pill",
         [](GameObject& go) {
             // The capsule stands upright, so along x it reaches only its radius of 0.25, like the
             // other two shapes.
             auto capsule = go.AddComponent<engine::CapsuleCollider>();
             capsule->SetRadius(0.25f);
             capsule->SetHeight(1.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = GameObject::Create(std::string(c.name) + "Body");
        // The colliders sit on children, so the volume has to find them through a body on the
        // parent.
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto near = GameObject::Create(c.name);
        near->transform().SetParent(&body->transform());
        c.shape(*near);
        // A second collider of the same body, always outside the volume.
        auto far = MakeBox(std::string(c.name) + "Far", {0, 0, 3}, {0.5f, 0.5f, 0.5f});
        // This box stays at z = 3 relative to the body. It spans 2.75 to 3.25 while the volume
        // ends at 1, so it must stay unheard even when its sibling is inside.
        far->transform().SetParent(&body->transform());
        const std::string name = c.name;
        const auto heard = [&](const std::string& other) {
            const auto& lines = *volumeLog->journal;
            // Enter and stay both count, because an overlap carried over from the previous
            // position writes only stays once the journal has been cleared.
            return std::count(lines.begin(), lines.end(), "Volume enter " + other) +
                   std::count(lines.begin(), lines.end(), "Volume stay " + other);
        };
        const auto inside = [&](float x) {
            body->transform().SetPosition({x, 0, 0});
            // Clearing after the move and before the step leaves only calls that belong to the new
            // position.
            volumeLog->journal->clear();
            Step(3);  // at least one fixed step
            EXPECT_EQ(heard(name + "Far"), 0);
            return heard(name) > 0;
        };
        // The volume's face is at x = 1.
        EXPECT_TRUE(inside(1.2f));   // 5 cm over the face
        // At 1.3 the shape's edge is at 1.05. Since the position before was inside, this also
        // requires that the overlap ends without delay.
        EXPECT_FALSE(inside(1.3f));  // 5 cm clear of it
        EXPECT_TRUE(inside(0.0f));   // wholly inside
        EXPECT_TRUE(inside(0.1f));
        EXPECT_FALSE(inside(3.0f));
        engine::DestroyImmediate(body);
        // The step lets the volume part with the destroyed body before the next shape arrives.
        Step();
    }
}

/// An overlap nobody listens to is not followed; whoever starts listening
/// mid-overlap hears it begin, on either side.
TEST_F(TriggerTest, AListenerAddedDuringAnOverlapHearsItBegin) {
    // This pair is separate from the fixture's because it must start out without a recorder on
    // either side.
    auto quietVolume = MakeBox("QuietVolume", {0, 0, 5}, {2, 2, 2});
    quietVolume->SetIsTrigger(true);
    auto walker = GameObject::Create("QuietWalker");
    walker->transform().SetPosition({0, 0, 5});
    walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto foot2 = MakeBox("QuietFoot", {0, 0, 5}, {0.5f, 0.5f, 0.5f});
    foot2->transform().SetParent(&walker->transform());
    // The overlap is several frames old before anyone listens, yet the first call the foot hears
    // must still be an enter.
    Step(5);
    auto footEars = Record(foot2->gameObject());
    Step(3);
    EXPECT_EQ(Folded(*footEars->journal, "QuietFoot"),
              (std::vector<std::string>{"enter QuietVolume", "stay QuietVolume"}));
    // With the only listener gone, the pair goes unheard for three frames, so the volume's new
    // recorder has to be given a fresh enter too.
    engine::DestroyImmediate(footEars);
    Step(3);
    auto volumeEars = Record(quietVolume->gameObject());
    Step(3);
    EXPECT_EQ(Folded(*volumeEars->journal, "QuietVolume"),
              (std::vector<std::string>{"enter QuietFoot", "stay QuietFoot"}));
    // The foot now begins at z = 8.75 and the volume ends at 6, so the next step has to report the
    // exit.
    walker->transform().SetPosition({0, 0, 9});
    Step(3);
    EXPECT_EQ(Folded(*volumeEars->journal, "QuietVolume").back(), "exit QuietFoot");
}

class FallTest : public PhysicsSimulationTest {
protected:
    void SetUp() override {
        PhysicsSimulationTest::SetUp();
        // The ground's top face is at y = 0.5, the height that the resting positions in these
        // tests are measured from.
        ground = MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
        groundLog = Record(ground->gameObject());
    }
    Ref<engine::BoxCollider> ground;
    Ref<ContactRecorder> groundLog;
};

TEST_F(FallTest, FallingBodyLandsOnABoxWithOneCollisionEnterOnEachSide) {
    // Gravity comes from the launched project's settings. It is checked first because the speeds
    // and fall times used here depend on it.
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -20, 0}));
    auto ball = MakeBall("Ball", {0, 3, 0});
    auto log = Record(ball->gameObject());
    StepSeconds(2);
    // The ball rests one radius above the ground's top: 0.5 + 0.5 = 1.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.06f);
    ASSERT_EQ(log->collisions.size(), 1u);
    const auto& hit = log->collisions.front();
    EXPECT_EQ(hit.other, "Ground");
    EXPECT_FALSE(hit.otherHasBody);
    ASSERT_GT(hit.contacts, 0);
    // The normal points from the other object towards the one that hears the call, so it is up for
    // the ball and down for the ground.
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.06f);
    EXPECT_EQ(hit.thisCollider, "Ball");
    // A fall of 2 units gives a speed of about the square root of 2 * 20 * 2, or 8.9. The value is
    // the other object's velocity minus one's own, so it is positive for the ball and negative for
    // the ground.
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // it fell about 2 units under gravity 20
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_TRUE(groundLog->collisions.front().otherHasBody);
    EXPECT_EQ(groundLog->collisions.front().other, "Ball");
    EXPECT_LT(groundLog->collisions.front().normal.y, -0.9f);
    EXPECT_LT(groundLog->collisions.front().relativeVelocity.y, -5.0f);
}

// Setters that change a body's collider before the next step take effect
// in it: a ball made larger rests higher, one made a trigger falls through,
// and one put to sleep after gaining its collider sleeps on.
TEST_F(FallTest, ABodysColliderActsInTheNextStepWithWhatItsSettersGaveIt) {
    auto large = MakeBall("Large", {-3, 4, 0});
    // The larger radius puts the resting height at 0.5 + 1 = 1.5.
    large->GetComponent<engine::SphereCollider>()->SetRadius(1.0f);
    auto ghost = MakeBall("Ghost", {3, 4, 0});
    ghost->GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
    auto sleeper = MakeBall("Sleeper", {0, 4, 3});
    sleeper->Sleep();
    StepSeconds(2);
    EXPECT_NEAR(large->transform().position().y, 1.5f, 0.06f);
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    // The sleeper hangs in mid-air, so any simulated step would have changed its height.
    EXPECT_FLOAT_EQ(sleeper->transform().position().y, 4.0f);
    // The ghost passes through as a trigger and the sleeper never arrives, which leaves one
    // collision.
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions.front().other, "Large");
}

// A simulated body written back by each step still hears its transform:
// moved there between steps, it goes on falling from there, and the trigger
// riding on it is found where the body is.
TEST_F(FallTest, AFallingBodyMovedByItsTransformGoesOnFromThereWithWhatRidesOnIt) {
    auto ball = MakeBall("Ball", {0, 5, 0});
    auto aura = GameObject::Create("Aura");
    // Passing false keeps the local pose, so the aura is centred on the ball.
    aura->transform().SetParent(&ball->transform(), false);
    auto sphere = aura->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(2.0f);
    sphere->SetIsTrigger(true);
    StepSeconds(0.2);
    ASSERT_LT(ball->transform().position().y, 5.0f);
    ball->transform().SetPosition({20, 8, 0});
    // If it keeps the speed of about 4 from the first fall, it drops about 4 * 0.2 + 0.4 = 1.2
    // more and ends near 6.8, between the bounds below.
    StepSeconds(0.2);
    const Vector3 at = ball->transform().position();
    EXPECT_NEAR(at.x, 20.0f, 1e-3f);
    EXPECT_LT(at.y, 8.0f);
    EXPECT_GT(at.y, 6.0f);
    engine::RaycastHit hit;
    // At 1.5 beside the centre the ray passes the ball, whose radius is 0.5, and can only meet the
    // aura, whose radius is 2.
    ASSERT_TRUE(Physics::Raycast(at + Vector3{1.5f, 0, -10}, {0, 0, 1}, hit,
                                 {.triggers = engine::QueryTriggerInteraction::Collide}));
    EXPECT_EQ(hit.collider->name(), "Aura");
}

TEST_F(FallTest, IgnoredPairsPassThroughAndStopBeingIgnoredWhenAColliderLeaves) {
    auto ball = MakeBall("Ball", {0, 3, 0});
    auto log = Record(ball->gameObject());
    auto sphere = ball->GetComponent<engine::SphereCollider>();
    Physics::IgnoreCollision(*sphere, *ground);
    // The arguments are swapped on purpose: the rule applies to the pair, not to an order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ground, *sphere));
    StepSeconds(1);
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_TRUE(log->collisions.empty());
    EXPECT_TRUE(groundLog->collisions.empty());
    // Disabling takes the collider out of the world. The ignored pair is forgotten with it and
    // does not return when the collider is enabled again.
    ground->SetEnabled(false);
    ground->SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*ground, *sphere));
}

TEST_F(FallTest, TheLayerMatrixDecidesWhichLayersCollide) {
    const int player = LayerMask::NameToLayer("Player");
    const int ragdoll = LayerMask::NameToLayer("Ragdoll");
    const int environment = LayerMask::NameToLayer("Environment");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ragdoll, environment));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(environment, ragdoll));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ragdoll, ragdoll));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, environment));
    Physics::IgnoreLayerCollision(player, 12);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, player));

    // The ground changes layer after it was created, and the balls must be judged by its new
    // layer.
    ground->gameObject()->SetLayer(environment);
    struct Case {
        int layer;
        bool lands;
    };
    const std::vector<Case> cases = {{player, true}, {ragdoll, false}, {0, true}};
    std::vector<Ref<Rigidbody>> balls;
    // The balls stand at x = -3, 0 and 3, all above the ground, so only the layer rule can make
    // one fall through.
    for (std::size_t i = 0; i < cases.size(); ++i)
        balls.push_back(MakeBall("Ball" + std::to_string(i), {static_cast<float>(i) * 3 - 3, 3, 0},
                                 0.5f, cases[i].layer));
    StepSeconds(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(LayerMask::LayerToName(cases[i].layer));
        // A ball that landed rests at about 1, while one that passed through is far below 0.5
        // after a second.
        EXPECT_EQ(balls[i]->transform().position().y > 0.5f, cases[i].lands);
    }
    // A rule changed at run time applies from the next step.
    Physics::IgnoreLayerCollision(player, environment);
    // The player ball is already resting on the ground, so the new rule has to break an existing
    // contact. The ball on layer 0 is the control and stays up.
    StepSeconds(1);
    EXPECT_LT(balls[0]->transform().position().y, 0.0f);
    EXPECT_GT(balls[2]->transform().position().y, 0.5f);
}

TEST_F(FallTest, KinematicAndSleepingBodiesStayWhereTheyAre) {
    auto held = MakeBall("Held", {-3, 3, 0});
    held->SetIsKinematic(true);
    auto sleeper = MakeBall("Sleeper", {3, 3, 0});
    sleeper->Sleep();
    EXPECT_TRUE(sleeper->IsSleeping());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(held->transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(sleeper->transform().position().y, 3.0f);
    sleeper->WakeUp();
    // The held body takes no part in gravity. It goes to the requested height and stays there,
    // while the woken ball starts to fall.
    held->MovePosition({-3, 5, 0});
    StepSeconds(0.5);
    EXPECT_LT(sleeper->transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(held->transform().position().y, 5.0f);
}

TEST_F(FallTest, CharacterControllerLandsSlidesAndStopsAtWalls) {
    MakeBox("Wall", {3, 1.5f, 0}, {1, 2, 10});
    auto go = GameObject::Create("Hero");
    go->transform().SetPosition({0, 3, 0});
    auto cc = go->AddComponent<engine::CharacterController>();  // height 2, radius 0.5
    // The move is far longer than the gap to the ground, so it must be cut short by the contact.
    cc->Move({0, -5, 0});
    EXPECT_TRUE(cc->isGrounded());
    // The controller's centre rests half its height of 2 above the ground: 0.5 + 1 = 1.5.
    EXPECT_NEAR(go->transform().position().y, 1.5f, 0.02f);
    const auto flags = cc->Move({5, -0.1f, 0});
    EXPECT_TRUE(engine::HasFlag(flags, engine::CollisionFlags::Sides));
    // The wall's face is at x = 2.5, and the radius of 0.5 stops the centre at 2.
    EXPECT_NEAR(go->transform().position().x, 2.0f, 0.02f);
    // Against the wall at an angle it slides along it.
    cc->Move({1, -0.1f, 1});
    EXPECT_NEAR(go->transform().position().x, 2.0f, 0.02f);
    EXPECT_NEAR(go->transform().position().z, 1.0f, 0.05f);
    // A step lower than stepOffset is climbed.
    MakeBox("Step", {0, 0.6f, -3}, {4, 0.2f, 2});
    // It steps back to x = 0 first, clear of the wall, so that the next move leads straight onto
    // the step.
    cc->Move({-2, -0.1f, 0});
    cc->Move({0, -0.1f, -4});
    // The step's top is at 0.6 + 0.1 = 0.7, so the centre rises to 1.7.
    EXPECT_NEAR(go->transform().position().y, 1.7f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
}

/// Puts a kinematic body at one pose per fixed step from a script, and
/// records the velocities the step before left it with.
class ScriptedPoses final : public engine::Component {
public:
    struct Pose {
        Vector3 position;
        float yawDegrees = 0;
    };
    std::vector<Pose> poses;
    std::vector<Vector3> velocities, angularVelocities;
    std::size_t step = 0;
    void FixedUpdate() override {
        auto rb = GetComponent<Rigidbody>();
        // Velocities are read before the new pose is written, so entry i holds the result of
        // moving from pose i - 1 to pose i.
        if (step > 0) {
            velocities.push_back(rb->velocity());
            angularVelocities.push_back(rb->angularVelocity());
        }
        if (step < poses.size()) {
            transform().SetPosition(poses[step].position);
            transform().SetRotation(engine::Quaternion::Euler(0, poses[step].yawDegrees, 0));
        }
        ++step;
    }
};

// A kinematic body's velocities come from its last two poses, whether it
// stood still before (at this pose or another) or kept moving.
TEST_F(PhysicsSimulationTest, KinematicVelocityFollowsEachMoveAfterStandingStill) {
    // The list mixes standing still, moving away, returning to an earlier pose, turning both ways
    // and rising. A velocity left over from an earlier step would show in the rows that repeat a
    // pose.
    const std::vector<ScriptedPoses::Pose> poses = {
        {{0, 0, 0}, 0},  {{0, 0, 0}, 0}, {{0, 0, 0}, 0}, {{1, 0, 0}, 0},  {{1, 0, 0}, 0},
        {{1, 0, 0}, 0},  {{0, 0, 0}, 0}, {{0, 0, 0}, 0}, {{0, 0, 0}, 30}, {{0, 0, 0}, 30},
        {{0, 0, 0}, 30}, {{0, 0, 0}, 0}, {{0, 2, 0}, 0}, {{0, 2, 0}, 0},  {{0, 2, 0}, 0},
    };
    auto rb = MakeBall("Mover", {0, 0, 0});
    rb->SetIsKinematic(true);
    auto script = rb->gameObject()->AddComponent<ScriptedPoses>();
    script->poses = poses;
    // Each velocity is read one step after its pose is written, so the run has to last longer than
    // the list.
    StepSeconds(0.02 * static_cast<double>(poses.size() + 3));
    ASSERT_GE(script->velocities.size(), poses.size());
    const float dt = engine::Time::fixedDeltaTime();
    // Thirty degrees in one step of 0.02 s is about 0.524 / 0.02 = 26.2 radians per second.
    const float yawRate = 30.0f * engine::Mathf::Deg2Rad / dt;
    // The first pose has no earlier one to compare with, so the check starts at 1.
    for (std::size_t i = 1; i < poses.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Vector3 v = script->velocities[i];
        // A move of 1 unit in one step of 0.02 s gives 50 units per second, and a repeated pose
        // gives 0.
        const Vector3 expected = (poses[i].position - poses[i - 1].position) / dt;
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        const float turn = poses[i].yawDegrees - poses[i - 1].yawDegrees;
        EXPECT_NEAR(script->angularVelocities[i].y, turn / 30.0f * yawRate, 0.05f);
    }
}

}  // namespace
