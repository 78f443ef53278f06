/*
 * Checks what each way of starting the engine puts in the type registry: the fixture's shared
 * launch must leave one known type per listed subsystem there, a direct Engine::Launch none of
 * them. Both tests walk the same list of names, so a misspelled name fails the first test but
 * slips through the second. The bare launch must still drive a component's three update callbacks.
 */
#include "engine/Subsystems.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// One type per subsystem that registers types; input and tweens register none.
const std::vector<std::string> kSubsystemTypes = {"BoxCollider",   "Animator", "AudioSource",
                                                  "VirtualCamera", "Canvas",   "MeshRenderer"};

class Counter : public engine::Component {
public:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++late; }
    int fixed = 0, updates = 0, late = 0;
};

class SubsystemsTest : public testing_support::EngineTest {};

TEST_F(SubsystemsTest, TheSharedLaunchInstallsEverySubsystem) {
    auto& engine = Launch();
    for (const auto& type : kSubsystemTypes) EXPECT_NE(engine.Types().Find(type), nullptr) << type;
}

TEST_F(SubsystemsTest, TheBareCoreRunsFramesWithoutAnySubsystem) {
    engine::LaunchOptions options;
    options.assetsDir = TestData("empty");
    options.dataDir = DataDir();
    auto& engine = engine::Engine::Launch(std::move(options));
    for (const auto& type : kSubsystemTypes)
        EXPECT_EQ(engine.Types().Find(type), nullptr) << type << ": the core installs nothing";

    engine.Types().Register<Counter>();
    auto counter = engine::GameObject::Create("Counter")->AddComponent<Counter>();
    engine.StepFrames(6);  // 0.1 s: five fixed steps
    EXPECT_EQ(counter->updates, 6);
    EXPECT_EQ(counter->late, 6);
    // Fixed steps follow game time, not frames: 0.1 s holds five steps of 0.02 s.
    EXPECT_EQ(counter->fixed, 5);
}

}  // namespace
