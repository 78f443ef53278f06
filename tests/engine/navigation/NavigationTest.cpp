// Navigation agents on a surface, height sampling of the active terrain.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Terrain.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;

// The fixture launches the engine but makes no surface, so a test that needs walkable ground has
// to create it before calling SetDestination().
class NavigationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }

    engine::Ref<engine::NavMeshAgent> MakeAgent(Vector3 at) {
        auto go = engine::GameObject::Create("Agent");
        // The position is written before the agent is added, so the agent starts out already
        // standing at `at`.
        go->transform().SetPosition(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }
};

TEST_F(NavigationTest, AgentPathIsPendingUntilTheNextStepThenItWalksThere) {
    engine::GameObject::Create("Ground")->AddComponent<engine::NavMeshSurface>();
    auto agent = MakeAgent({0, 0, 0});
    agent->speed = 6;
    // Without braking the speed stays constant, which is what makes the distances below
    // computable.
    agent->autoBraking = false;
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    Step();
    EXPECT_FALSE(agent->pathPending());
    // One frame at speed 6 covers 0.1, so a frame lasts 1/60 s, and the other 59 frames cover the
    // remaining 5.9.
    EXPECT_NEAR(agent->remainingDistance(), 5.9f, 1e-3f);
    Step(59);
    EXPECT_NEAR(agent->transform().position().x, 6, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 0, 1e-3f);
    // It faces where it walked.
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 1);
}

TEST_F(NavigationTest, AutoBrakingSlowsIntoTheDestination) {
    engine::GameObject::Create("Ground")->AddComponent<engine::NavMeshSurface>();
    auto braking = MakeAgent({0, 0, 0});
    auto coasting = MakeAgent({0, 0, 1});
    coasting->autoBraking = false;
    for (auto* a : {&braking, &coasting}) (*a)->speed = 10;
    braking->SetDestination({4, 0, 0});
    coasting->SetDestination({4, 0, 1});
    // Thirty frames at speed 10 allow 5 units of travel, more than the 4 needed, so only the
    // braking agent is still short.
    Step(30);
    EXPECT_NEAR(coasting->transform().position().x, 4, 1e-3f);
    EXPECT_LT(braking->transform().position().x, 3.9f);
    Step(120);
    EXPECT_NEAR(braking->transform().position().x, 4, 0.01f);
}

TEST_F(NavigationTest, AgentOffEverySurfaceIsRefused) {
    auto agent = MakeAgent({0, 0, 0});
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(logs.Contains("has been placed on a NavMesh"));
    Step(10);
    EXPECT_EQ(agent->transform().position(), (Vector3{0, 0, 0}));
}

TEST_F(NavigationTest, TerrainSamplesItsHeightFieldAndThereMayBeNone) {
    EXPECT_FALSE(engine::Terrain::activeTerrain());
    auto go = engine::GameObject::Create("Terrain");
    go->transform().SetPosition({-50, 3, -50});
    auto terrain = go->AddComponent<engine::Terrain>();
    auto field = std::make_shared<engine::HeightField>();
    field->size = {100, 20, 100};
    field->resolution = 2;
    // Resolution 2 means a 2 by 2 grid, and the values are fractions of size.y, so 1 stands for
    // 20.
    field->heights = {0, 1, 0, 1};  // rising along x
    terrain->terrainData = field;
    ASSERT_TRUE(engine::Terrain::activeTerrain());
    // The terrain starts at x = -50, so this is its low edge. The result is 0, not 3: the object's
    // own height is not added.
    EXPECT_NEAR(terrain->SampleHeight({-50, 0, 0}), 0, 1e-4f);
    // x = 0 is 50 of 100 along the terrain, and half of 20 is 10.
    EXPECT_NEAR(terrain->SampleHeight({0, 0, 10}), 10, 1e-4f);
    EXPECT_NEAR(terrain->SampleHeight({500, 0, 0}), 20, 1e-4f);  // clamped to the edge
    field->heights = {1, 2, 3};                                  // a broken grid reads flat
    EXPECT_EQ(terrain->SampleHeight({0, 0, 0}), 0);
    go->SetActive(false);
    EXPECT_FALSE(engine::Terrain::activeTerrain());
}

}  // namespace
