// The packaged kit demos: each loads without a data complaint, and its
// pieces do what the demo shows (aircraft airborne and patrolling, the
// ground patrol walking, the turret firing at the parked tank).

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "kits/vehicles/Vehicles.h"
#include "kits/vehicles/aircraft/IFLY.h"
#include "kits/vehicles/ground/GroundUnits.h"
#include "support/EngineTest.h"

namespace {

class DemoScenesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks&) { kits::RegisterKitTypes(types); },
            std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    }

    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
    }

    [[nodiscard]] int Complaints() const {
        int n = 0;
        for (const auto& e : logs.Entries())
            if (e.type != engine::LogType::Log) {
                ADD_FAILURE() << e.Printed();
                ++n;
            }
        return n;
    }
};

TEST_F(DemoScenesTest, AirDemoLoadsCleanAndItsAircraftFly) {
    Load("KitAirDemo");
    StepSeconds(5);
    EXPECT_EQ(Complaints(), 0);
    auto aircraft = engine::FindObjectsOfType<IFly::IFLY>();
    ASSERT_EQ(aircraft.size(), 3u);
    for (const auto& fly : aircraft) {
        SCOPED_TRACE(fly->gameObject()->name());
        EXPECT_TRUE(fly->Sensors.Engine);
        EXPECT_FALSE(fly->Sensors.Gears);
        EXPECT_EQ(fly->Waypoint.waypoints.size(), 4u);
    }
    EXPECT_TRUE(aircraft[0]->TargetInfo.Target);
}

TEST_F(DemoScenesTest, GroundDemoLoadsCleanPatrolsAndFires) {
    Load("KitGroundDemo");
    auto patrol = engine::FindGameObject("Patrol");
    ASSERT_TRUE(patrol);
    const auto start = patrol->transform().position();
    StepSeconds(5);
    EXPECT_EQ(Complaints(), 0);
    EXPECT_GT(engine::Vector3::Distance(patrol->transform().position(), start), 20);
    auto turret = engine::FindObjectOfType<IFly::AILook>();
    ASSERT_TRUE(turret);
    EXPECT_LT(turret->Ammo, 200);
    EXPECT_TRUE(logs.Contains("Hit"));
}

}  // namespace

namespace {

// The scene fuzzer's leak: copies of the demos' objects, whose components
// point at each other (a tank at its turret and waypoints, a weapon at its
// aircraft), outlived the launch. Every object and copy is freed once the
// scenes go.
TEST_F(DemoScenesTest, DemoObjectsAndTheirCopiesAreFreedWhenTheScenesGo) {
    std::vector<std::weak_ptr<engine::Object>> watched;
    for (const char* scene : {"KitGroundDemo", "KitAirDemo"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        // A copy of a sleeping tank never wakes, so none of its calls run.
        if (auto tank = engine::FindGameObject("Tank A")) tank->SetActive(false);
        for (const auto& root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root) (void)engine::Instantiate(root);
        Step(2);
        for (auto* loaded : engine::Engine::Get().Scenes().LoadedScenes())
            for (const auto& go : loaded->objects()) {
                watched.push_back(go);
                for (const auto& c : go->components()) watched.push_back(c);
            }
    }
    ASSERT_GT(watched.size(), 50u);
    Quit();
    int alive = 0;
    for (const auto& w : watched)
        if (auto o = w.lock()) {
            ADD_FAILURE() << "still alive: " << o->GetTypeName() << " '" << o->name() << "'";
            ++alive;
        }
    EXPECT_EQ(alive, 0);
}

}  // namespace
