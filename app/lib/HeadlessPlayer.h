#pragma once
// The headless player's part before any level: it reads the screen as a
// person would and answers the game's consent prompt with its only button,
// OK, once the prompt has been up for a moment. Headless runs only.

#include "engine/core/Engine.h"

namespace app {

class HeadlessPlayer {
public:
    /// Seconds of real time the player reads the prompt before pressing OK.
    static constexpr double ReadingSeconds = 1.0;

    /// Plugs the player into the frame's input phase of `engine`.
    static void Install(engine::Engine& engine);
};

}  // namespace app
