#pragma once
// Fixture for gameplay on the packaged content: the game scene (camera rig,
// director, managers, HUD) loaded without the start-up chain and without its
// own game start, the player prefab and the rail test level (Levels/Level1)
// instantiated by address, stepped on the virtual clock.

#include <string>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace testing_support {

class RailLevelTest : public EngineTest {
protected:
    void SetUp() override;

    /// Loads the game scene and the player; `loadLevel` also starts the test level.
    void StartGame(bool loadLevel = true);
    /// Steps until `done` holds or `seconds` of game time have passed; false on time-out.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    /// Steps `seconds` of game time.
    void StepGameSeconds(double seconds);

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> level;
};

}  // namespace testing_support
