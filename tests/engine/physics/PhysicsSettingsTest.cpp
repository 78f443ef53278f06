/*
 * Launches the engine with a good, a faulty and no physics settings file, and checks the layer
 * names, collision rules and gravity that result.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "support/EngineTest.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Vector3;

class PhysicsSettingsTest : public testing_support::EngineTest {};

TEST_F(PhysicsSettingsTest, LayerNamesComeFromTheProjectSettings) {
    Launch({}, TestData("engine/physics/layers"));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 9);
    EXPECT_EQ(LayerMask::LayerToName(11), "Environment");
    // An unnamed layer and an index beyond the 32 bits of a mask both give an empty name.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    // The unknown name adds no bit, so the mask is 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask("Player", "Enemy", "Nothing"), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_EQ(Physics::DefaultRaycastLayers & LayerMask::GetMask("Ignore Raycast"), 0);
}

TEST_F(PhysicsSettingsTest, BadEntriesAreLoggedAndSkippedAndAMissingFileGivesDefaults) {
    Launch({}, TestData("engine/physics/bad"));
    // The valid entry survives its bad neighbours.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("TooHigh"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_TRUE(logs.Contains("layer entry \"forty\" skipped"));
    EXPECT_TRUE(logs.Contains("collision matrix entry"));
    EXPECT_TRUE(logs.Contains("\"gravity\" is not [x, y, z]"));

    // The first run is ended before the next launch, whose answers must show nothing of the names
    // just loaded: "Player" is unknown again.
    Quit();
    Launch();  // no settings file at all
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
}

}  // namespace
