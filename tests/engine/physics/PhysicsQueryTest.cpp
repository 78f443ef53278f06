/*
 * Fires rays, sphere sweeps and overlap tests at small scenes of boxes, balls and capsules, and
 * checks which colliders answer, in what order and at what distance. The fixture launches the
 * engine with a project whose settings name the layers. Each test builds its scene through the
 * support helpers, and hit lists are turned into object names for comparison. Many tests query
 * without a Step() in between, which holds queries to seeing creations, setter calls, transform
 * writes and removals at once. Expected distances follow from the geometry: a box of side 1
 * centred at z = 5 is met at 4.5.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "support/EngineTest.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryParams;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

class PhysicsQueryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("engine/physics/layers"));
    }

    // Order and duplicates are kept, so comparing the result with a list checks the sorting and
    // that no collider is reported twice.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.collider->name());
        return names;
    }
};

TEST_F(PhysicsQueryTest, RayThroughThreeBoxesHitsEachOnceNearestFirstAndMasksDropLayers) {
    // Made far to near so that joining order cannot pass for distance order.
    MakeBox("Far", {0, 0, 15}, {1, 1, 1}, LayerMask::NameToLayer("Environment"));
    MakeBox("Middle", {0, 0, 10}, {1, 1, 1}, LayerMask::NameToLayer("Enemy"));
    MakeBox("Near", {0, 0, 5});
    MakeBox("Hidden", {0, 0, 7}, {1, 1, 1}, 2);  // "Ignore Raycast"

    // With no parameters the query uses the default layers, which leave out layer 2, so "Hidden"
    // at z = 7 must not appear.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hits[1].transform->gameObject()->name(), "Middle");
    EXPECT_FALSE(hits[1].rigidbody);

    struct Case {
        int mask;
        std::vector<std::string> expected;
    };
    // The masks cover a layer removed from the default set, two named layers, every layer, where
    // "Hidden" takes its place by distance between 5 and 10, and an empty mask that hits nothing.
    const std::vector<Case> cases = {
        {~LayerMask::GetMask("Enemy") & Physics::DefaultRaycastLayers, {"Near", "Far"}},
        {LayerMask::GetMask("Enemy", "Environment"), {"Middle", "Far"}},
        {Physics::AllLayers, {"Near", "Hidden", "Middle", "Far"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, {.layerMask = c.mask})),
                  c.expected);
    }

    RaycastHit nearest;
    // "Near" is closer but not in the mask, so filtering has to happen before the nearest hit is
    // picked.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nearest,
                                 {.layerMask = LayerMask::GetMask("Enemy")}));
    EXPECT_EQ(nearest.collider->name(), "Middle");
    // The first face is at 4.5, beyond this limit of 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, {.maxDistance = 4.0f}));
    // The limit applies to the hit distance: 4.5 and 9.5 are within 10, 14.5 is not.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, {.maxDistance = 10.0f})),
              (std::vector<std::string>{"Near", "Middle"}));
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderSkipsItButHitsWhatLiesBeyond) {
    MakeBox("Around", {0, 0, 0}, {2, 2, 2});
    MakeBox("Beyond", {0, 0, 5});
    MakeBall("Ball", {0, 0, 10})->SetUseGravity(false);

    RaycastHit hit;
    // The start at z = 0.5 is inside "Around", which spans -1 to 1, so neither its near nor its
    // far side may be reported.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Beyond");
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0.5f}, {0, 0, 1})),
              (std::vector<std::string>{"Beyond", "Ball"}));
    // Inside a body's sphere: the body is skipped too.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 10}, {0, 0, 1}).empty());
    // From outside the same box is hit, with its body fields.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ball");
    ASSERT_TRUE(hit.rigidbody);
    // The ball's radius is 0.5, so its surface on this side is at z = 10.5, which is 9.5 from the
    // start at 20.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, AStandingCapsuleIsHitByARayFromBesideItWithinItsHeight) {
    // A ray level with the capsule's straight part starts outside it: only a
    // start within the radius of the axis skips it.
    auto go = engine::GameObject::Create("Pillar");
    go->transform().SetPosition({0, 0, 10});
    auto capsule = go->AddComponent<engine::CapsuleCollider>();
    // With height 1.8 around a centre at 0.9, the capsule stands from y = 0 to 1.8, and its
    // straight part runs from 0.4 to 1.4.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.9f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Pillar");
    // The axis is 10 away and the radius is 0.4, so the side is met at 9.6.
    EXPECT_NEAR(hit.distance, 9.6f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0.2f, 0.9f, 10}, {0, 0, 1}));  // inside: skipped
}

TEST_F(PhysicsQueryTest, TriggersAreHitUnlessTheQueryOrTheGlobalSettingSaysOtherwise) {
    MakeBox("Volume", {0, 0, 3})->SetIsTrigger(true);
    MakeBox("Wall", {0, 0, 6});

    struct Case {
        QueryTriggerInteraction triggers;
        bool global;
        const char* expected;
    };
    // In the first two rows the global setting contradicts the query, which shows that an explicit
    // choice wins. In the last two the query defers to it.
    const std::vector<Case> cases = {
        {QueryTriggerInteraction::Collide, false, "Volume"},
        {QueryTriggerInteraction::Ignore, true, "Wall"},
        {QueryTriggerInteraction::UseGlobal, true, "Volume"},
        {QueryTriggerInteraction::UseGlobal, false, "Wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.triggers)) + (c.global ? " global" : ""));
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, {.triggers = c.triggers}));
        EXPECT_EQ(hit.collider->name(), c.expected);
        const auto overlapping =
            Physics::OverlapSphere({0, 0, 4.5f}, 1.2f, {.triggers = c.triggers});
        // The sphere covers z = 3.3 to 5.7. That reaches both the volume, which ends at 3.5, and
        // the wall, which begins at 5.5, so the count is 2 when triggers take part and 1 when they
        // do not.
        EXPECT_EQ(overlapping.size(), std::string(c.expected) == "Volume" ? 2u : 1u);
    }
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformWritesMadeSinceTheLastStep) {
    auto box = MakeBox("Mover", {0, 0, 5});
    Step();
    box->transform().SetPosition({10, 0, 5});
    // No Step() runs between the write and these two queries: the old place must already be empty
    // and the new one occupied.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    // A parent's move carries its child's collider along.
    auto parent = engine::GameObject::Create("Parent");
    // The parent still sits at the origin, so the box stays at (10, 0, 5) and then follows the
    // parent's move to y = 30.
    box->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({0, 30, 0});
    EXPECT_TRUE(Physics::Raycast({10, 30, 0}, {0, 0, 1}));
    // A scale write resizes the shape.
    parent->transform().SetLocalScale({4, 4, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({40, 30, 0}, {0, 0, 1}, hit));
    // Scaling the parent by 4 also scales the child's offset: the box centre goes from z = 5 to 20
    // and its half size from 0.5 to 2, so the near face is at 18.
    EXPECT_NEAR(hit.point.z, 5 * 4 - 2, 1e-2f);
}

TEST_F(PhysicsQueryTest, SphereQueriesFindWhatTheSphereTouches) {
    MakeBox("A", {0, 0, 5});
    // Its nearest side is at x = 2.5, so a ray along z passes by while a sphere of radius 2.6
    // overlaps it by 0.1.
    MakeBox("B", {3, 0, 10});
    // The top face is at y = -2.5, so a sphere of radius 2.6 at the origin already dips into it.
    MakeBox("Floor", {0, -3, 0}, {20, 1, 20});

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "A");
    // The distance is how far the sphere's centre travels: the face at 4.5 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
    // A ray misses B but this sphere grazes it; the floor it starts in is skipped.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 2.6f, {0, 0, 1})),
              (std::vector<std::string>{"A", "B"}));

    std::vector<std::string> near;
    for (const auto& c : Physics::OverlapSphere({1, 0, 7}, 3.0f)) near.push_back(c->name());
    // The order is not by distance: B is about 2.92 from the centre and the floor 2.5, yet B comes
    // first.
    EXPECT_EQ(near, (std::vector<std::string>{"A", "B", "Floor"}));
    // This sphere reaches down to y = -2.6, just past the floor's top at -2.5. The next one stops
    // at -1.5, a full unit above it.
    EXPECT_TRUE(Physics::CheckSphere({0, -1.9f, 0}, 0.7f));
    EXPECT_FALSE(Physics::CheckSphere({0, -1.0f, 0}, 0.5f));
    EXPECT_TRUE(Physics::OverlapSphere({1, 0, 7}, 3.0f, {.layerMask = 0}).empty());
}

TEST_F(PhysicsQueryTest, RaysAndSweepsGiveTheNearestHitAsTheFirstOfEachCollidersHits) {
    // Along +z: a box the casts start in, a trigger, a body of two boxes, a wall.
    MakeBox("Start", {0, 0, 0}, {2, 2, 2});
    MakeBox("Volume", {0, 0, 4})->SetIsTrigger(true);
    auto body = engine::GameObject::Create("Body");
    body->transform().SetPosition({0, 0, 8});
    // SetParent() without a second argument keeps the world pose here, so "Front" stays at z = 8
    // instead of moving to 16.
    MakeBox("Front", {0, 0, 8})->transform().SetParent(&body->transform());
    MakeBox("Back", {0, 0, 11})->transform().SetParent(&body->transform());
    body->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    MakeBox("Wall", {0, 0, 14});
    // Each value is the box's centre less half its side of 1. "Start" has no entry because the
    // casts begin inside it.
    const std::map<std::string, float> nearFace = {
        {"Volume", 3.5f}, {"Front", 7.5f}, {"Back", 10.5f}, {"Wall", 13.5f}};

    struct Case {
        float radius;  // 0: a ray
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, QueryTriggerInteraction::Collide, {"Volume", "Front", "Back", "Wall"}},
        {0, QueryTriggerInteraction::Ignore, {"Front", "Back", "Wall"}},
        {0.25f, QueryTriggerInteraction::Collide, {"Volume", "Front", "Back", "Wall"}},
        {0.25f, QueryTriggerInteraction::Ignore, {"Front", "Back", "Wall"}},
    };
    const Vector3 origin{0, 0, 0}, direction{0, 0, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " " +
                     std::string(engine::EnumToString(c.triggers)));
        const QueryParams params{.triggers = c.triggers};
        const bool ray = c.radius == 0;
        const auto each = ray ? Physics::RaycastAll(origin, direction, params)
                              : Physics::SphereCastAll(origin, c.radius, direction, params);
        ASSERT_EQ(Names(each), c.expected);
        for (const auto& h : each) {
            const std::string name = h.collider->name();
            SCOPED_TRACE(name);
            // A sweep stops one radius short of the face: radius 0.25 meets "Front" at 7.5 - 0.25
            // = 7.25. For a ray the radius is 0.
            EXPECT_NEAR(h.distance, nearFace.at(name) - c.radius, 1e-2f);
            const bool onBody = name == "Front" || name == "Back";
            EXPECT_EQ(static_cast<bool>(h.rigidbody), onBody);
            // For a collider that belongs to a body, the hit's transform is that of the body's
            // object, while the collider still names the child that was struck.
            EXPECT_EQ(h.transform->name(), onBody ? "Body" : name);
        }
        RaycastHit nearest;
        // The single query must agree with the first entry of the full list in collider, distance,
        // point and normal, whatever the radius and trigger setting.
        ASSERT_TRUE(ray ? Physics::Raycast(origin, direction, nearest, params)
                        : Physics::SphereCast(origin, c.radius, direction, nearest, params));
        EXPECT_EQ(nearest.collider->name(), each.front().collider->name());
        EXPECT_NEAR(nearest.distance, each.front().distance, 1e-4f);
        EXPECT_LT((nearest.point - each.front().point).magnitude(), 1e-4f);
        EXPECT_LT((nearest.normal - each.front().normal).magnitude(), 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
    auto box = MakeBox("Box", {0, 0, 5});
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The object is made active again so that the final miss can only come from its destruction.
    box->gameObject()->SetActive(true);
    engine::DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace

// A ray running in the plane of a static box's face grazes the box and hits
// it, as the physics library answers a bare query; a ray clear of the face
// misses. The answer does not depend on whether the box has ever moved.
TEST_F(PhysicsQueryTest, ARayInThePlaneOfABoxFaceHitsItWhetherOrNotTheBoxHasMoved) {
    auto still = MakeBox("Still", {0, 0, 10}, {2, 2, 2});
    auto moved = MakeBox("Moved", {20, 5, 10}, {2, 2, 2});
    Step();
    // This write is not followed by a step, so the queries meet a box that was stepped at y = 5
    // and has since moved to y = 0.
    moved->transform().SetPosition({20, 0, 10});

    struct Case {
        Vector3 offset;  // from the box's centre line
        bool hits;
    };
    // The boxes have half size 1, so an offset of 1 runs in the plane of a face, (1, 1) runs along
    // an edge, and 1.05 is clear by 0.05.
    const std::vector<Case> cases = {
        {{0, 1, 0}, true}, {{0, -1, 0}, true},     {{1, 0, 0}, true},       {{-1, 0, 0}, true},
        {{1, 1, 0}, true}, {{0, 1.05f, 0}, false}, {{-1.05f, 0, 0}, false},
    };
    for (const auto& box : {still, moved}) {
        const Vector3 line{box->transform().position().x, 0, 0};
        for (const auto& c : cases) {
            SCOPED_TRACE(box->name() + " offset " + std::to_string(c.offset.x) + " " +
                         std::to_string(c.offset.y));
            RaycastHit hit;
            ASSERT_EQ(Physics::Raycast(line + c.offset, {0, 0, 1}, hit), c.hits);
            if (!c.hits) continue;
            EXPECT_EQ(hit.collider->name(), box->name());
            // The near face of a box of side 2 centred at z = 10 is at 9.
            EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
        }
    }
}

// Queries see each collider where its transforms put it, however the writes
// above it came: one parent written twice with no read between, a root
// written after the parent's pose went stale, a new parent, an old one.
TEST_F(PhysicsQueryTest, AColliderFollowsEveryWriteAboveItHoweverStaleThePosesBetween) {
    auto root = engine::GameObject::Create("Root");
    auto middle = engine::GameObject::Create("Middle");
    middle->transform().SetParent(&root->transform(), false);
    auto leaf = MakeBox("Leaf", {0, 0, 5});
    // The leaf sits two levels below the root, so a write to either ancestor has to reach its
    // collider.
    leaf->transform().SetParent(&middle->transform(), true);
    auto other = engine::GameObject::Create("Other");
    MakeBox("Still", {-20, 0, 5});
    // The step settles the first poses, so each write below changes a collider that has already
    // been through a step.
    Step();
    auto hitsAt = [](float x, float y) { return Physics::Raycast({x, y, 0}, {0, 0, 1}); };
    ASSERT_TRUE(hitsAt(0, 0));

    struct Case {
        const char* name;
        std::function<void()> write;
        Vector3 at;  // where the leaf's ray now hits
    };
    // The cases build on one another, so their order matters. The leaf is at (3, 4) when it
    // changes parent and keeps that place. Moving the new parent by 6 along x takes it to (9, 4),
    // and the later write to the old root must leave it there.
    const std::vector<Case> cases = {
        {"middle written twice",
         [&] {
             middle->transform().SetLocalPosition({1, 0, 0});
             middle->transform().SetLocalPosition({2, 0, 0});
         },
         {2, 0, 0}},
        {"root written after the middle's pose went stale",
         [&] {
             middle->transform().SetLocalPosition({3, 0, 0});
             root->transform().SetPosition({0, 4, 0});
         },
         {3, 4, 0}},
        {"leaf given a new parent",
         [&] { leaf->transform().SetParent(&other->transform(), true); },
         {3, 4, 0}},
        {"the new parent moved",
         [&] {
             other->transform().SetPosition({6, 0, 0});
         },
         {9, 4, 0}},
        {"the old parent moved",
         [&] {
             root->transform().SetPosition({0, -10, 0});
         },
         {9, 4, 0}},
    };
    Vector3 was{0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Two of the writes leave the leaf where it was, and then the old place is also the
        // expected one, so the check for a miss is skipped.
        if (!(was == c.at)) {
            EXPECT_FALSE(hitsAt(was.x, was.y));
        }
        EXPECT_TRUE(hitsAt(c.at.x, c.at.y));
        EXPECT_TRUE(hitsAt(-20, 0));  // an untouched collider stays
        was = c.at;
        Step();
        // The same answer is required after a step, so stepping must not put back an older pose.
        EXPECT_TRUE(hitsAt(c.at.x, c.at.y));
    }
}

// A collider takes part with what its setters gave it by the next query,
// however many came in a row after it was added; one added and removed in
// between leaves no trace, and one whose body leaves stays, static.
TEST_F(PhysicsQueryTest, CollidersAnswerWithTheShapeTheirSettersGaveThemBeforeTheQuery) {
    auto volume = MakeBox("Volume", {0, 0, 10});
    volume->SetSize({4, 4, 4});
    volume->SetCenter({0, 0, -1});
    volume->SetIsTrigger(true);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit,
                                  {.triggers = QueryTriggerInteraction::Ignore}));
    // The box now spans x = -2 to 2 and z = 7 to 11. A ray at x = 1.5 would miss the original side
    // of 1, so a hit at 7 shows that both size and centre took effect.
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit,
                                 {.triggers = QueryTriggerInteraction::Collide}));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    EXPECT_NEAR(volume->bounds().size().x, 4.0f, 0.1f);

    auto passing = MakeBox("Passing", {0, 0, 3});
    // Only the collider is destroyed, and before any query. Had it stayed, its face at 2.5 would
    // be hit before the volume's.
    engine::DestroyImmediate(passing);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Volume");

    auto carried = MakeBox("Carried", {10, 0, 5}, {2, 2, 2});
    auto body = carried->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    carried->SetSize({4, 4, 4});
    // The side of 2 it was made with reaches only x = 11. The hit at 11.5 needs the side of 4 set
    // after the body was added.
    ASSERT_TRUE(Physics::Raycast({11.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Carried");
    EXPECT_TRUE(hit.rigidbody);
    engine::DestroyImmediate(body);
    EXPECT_FALSE(carried->attachedRigidbody());
    // The collider outlives its body with the enlarged shape intact, and from then on its hits
    // carry no rigidbody.
    ASSERT_TRUE(Physics::Raycast({11.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Carried");
    EXPECT_FALSE(hit.rigidbody);
}
