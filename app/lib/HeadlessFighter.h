#pragma once
// The headless player's fighting hand. Once a level runs it plays as a person
// holding the phone would, with one finger and only what the screen shows:
// while the player walks it waits; when the HUD shows the aim button and an
// enemy is in sight it puts the finger on the button, waits for the scope
// view to settle, drags the reticle onto the nearest visible enemy's head
// (its body when the head is hidden), and lifts the finger to fire; then it
// waits for the shot to play out and for the aim button to come back (a
// reload hides it) before the next aim. An aim button that does not hide
// under the finger opens the scope on a tap instead: the finger lifts over
// it and comes back down for the drag once the scope is up. When the drag
// runs out of screen, the finger slides into the side edge (where a lift
// does not fire) and grips again with the next aim.
//
// It reads only the main camera, the objects tagged "Enemy" (their "Head"
// and "Body" children projected to the screen, and a ray from the camera for
// line of sight) and the HUD's aim button; it acts only through touches on
// the engine's input (the headless player's input layer hands their presses
// and lifts to the UI). It never reads the game's own state or calls it.
// Headless runs only; main thread.

#include "engine/core/Engine.h"

namespace app {

class HeadlessFighter {
public:
    /// Plugs the fighter into the frame's input phase of `engine`.
    static void Install(engine::Engine& engine);

    // ---- a person's pace ----
    /// Game seconds the finger rests on the aim button before aiming.
    static constexpr double SettleSeconds = 0.5;
    /// Game seconds after a shot before the next aim may start.
    static constexpr double AfterShotSeconds = 1.2;
    /// Game seconds an aim may take before the finger lifts anyway.
    static constexpr double GiveUpSeconds = 8.0;
    /// Pixels from the screen centre at which a head counts as on the reticle.
    static constexpr float OnTargetPixels = 6.0f;
    /// Frames the target must stay on the reticle before the finger lifts.
    static constexpr int SteadyFrames = 3;
};

}  // namespace app
