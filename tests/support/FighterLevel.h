#pragma once
// Fixture for the headless fighter on the packaged levels: the game scene,
// the player and one level, with the HUD's aim button given what a finger
// needs where the scene leaves it out (a rectangle at the lower right, an
// image a touch can land on, the aim button's press-and-hold behaviour) and
// the headless player (its screen half, which hands touches to the UI, and
// its fighter) plugged into the input.

#include <string>

#include "tests/game/combat/enemies/EnemyLevel.h"

namespace testing_support {

class FighterLevelTest : public EnemyLevelTest {
protected:
    /// Loads `address` as EnemyLevelTest does, then places the aim button and
    /// installs the headless player.
    /// `holdable` false leaves the scene's aim button as it is (a plain button).
    void StartFight(const std::string& address, bool holdable = true);
    /// Gives the HUD's aim button what it lacks of a rectangle, an image and
    /// (with `holdable`) its press-and-hold behaviour, and opens the top bar.
    static void PlaceAimButton(bool holdable = true);
};

}  // namespace testing_support
