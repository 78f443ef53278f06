#pragma once
// The headless player's fighting hand. Once a level runs it plays as a person
// holding the phone would, with one finger and only what the screen shows:
// while the player walks it waits; when the HUD shows the aim button, an
// enemy is in sight and the view has come to rest it puts the finger on the
// button, waits for the scope view to come up and settle, drags the reticle
// onto the head of the visible enemy
// nearest to it (the body when the head is hidden), and lifts the finger to fire; then it
// waits for the shot to play out and for the aim button to come back (a
// reload hides it) before the next aim. An aim button that does not hide
// under the finger opens the scope on a tap instead: the finger lifts over
// it and comes back down for the drag once the scope is up. When the drag
// runs out of screen toward the target, the finger rests in that side's edge
// zone, where the view pans, only while the pan brings the target toward the
// centre: once the target is just past it the finger steps out and the drag
// goes on. An edge that turns the view away (the world seen through it
// slides toward that edge), or brings the target no nearer, is left by a
// lift inside the zone (where a lift does not fire); the view stays
// where it stands and the finger grips again with the next aim, as it does
// when the drag runs out of room only up or down.
//
// It sees through its eyes (FighterEyes): by default the drawn frame alone,
// which shows enemies in sight and, at the edges, the HUD's markers for the
// enemies off the screen; a marker is followed by dragging (and panning) the
// view toward it until its enemy comes into view. With nothing in sight at
// a cover for a moment, it looks through the scope anyway and sweeps the
// view a stroke at a time, a few strokes one way and then the other, until
// something shows. While the finger is down it looks every third frame (a
// look is a small drawn picture). Barrels ("Explosive") are
// shot first when they stand by an enemy in sight, each once; a hostage's
// rope ("Lock") while no enemy is in sight or marked. It acts only through
// touches on the engine's input (the headless player's input layer hands
// their presses and lifts to the UI). It never reads the game's own state or
// calls it. Headless runs only; main thread.

#include "app/lib/FighterEyes.h"
#include "engine/core/Engine.h"

namespace app {

class HeadlessFighter {
public:
    /// Plugs the fighter into the frame's input phase of `engine`, seeing with `eyes`.
    static void Install(engine::Engine& engine,
                        FighterEyes::Kind eyes = FighterEyes::Kind::Picture);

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
