#pragma once
// Fixture for the headless fighter on the packaged levels: the game scene,
// the player and one level, with the HUD's aim button given what the game
// scene's HUD gives it (a rectangle at the lower right, an image a touch can
// land on, the press behaviour) and the fighter plugged into the input.

#include <string>

#include "tests/gameplay/combat/enemies/EnemyLevel.h"

namespace testing_support {

class FighterLevelTest : public EnemyLevelTest {
protected:
    /// Loads `address` as EnemyLevelTest does, then places the aim button and
    /// installs the fighter.
    void StartFight(const std::string& address);
    /// Gives the HUD's aim button a rectangle, an image and its press behaviour.
    static void PlaceAimButton();
};

}  // namespace testing_support
