#pragma once
// Fixture for the tutorials on the packaged content: the game scene with its
// HUD open and the aim button pressable, the player, the scene's tutorial
// manager with its overlays, and a level by address, stepped on the virtual
// clock.

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/tutorial/TutorialManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/weapons/AimReticle.h"
#include "support/FighterLevel.h"
#include "support/Fingers.h"

namespace testing_support {

class TutorialLevelTest : public FighterLevelTest {
protected:
    /// The game scene with the HUD made pressable; the scene's tutorial
    /// manager holds the packaged overlays (the walkthrough at level index 0).
    void StartWithTutorial() {
        StartGame(false);
        MakeHudPressable();
        tutorials = Managers::TutorialManager::Instance();
    }
    /// The HUD as a level shows it: the top bar open, the aim button pressable.
    void MakeHudPressable() {
        PlaceAimButton();
        Step();
    }

    engine::Ref<Managers::TutorialManager> tutorials;
};

}  // namespace testing_support
