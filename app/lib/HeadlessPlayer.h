#pragma once
// The headless player's screen part: it reads the screen as a person would
// (the buttons that are shown, can be pressed and are not covered, with the
// labels written on them) and, once a button it has an answer for has been up
// for a moment, taps it: a touch at the button's centre, through the engine's
// input and the UI event system, never by calling the game. Its answers, first
// match wins: OK on the consent prompt, "Tap to Play" on the start menu,
// the victory's rewarded "x2" when a video is ready, else its Continue, Play on the map, five stars
// on the rate-us popup, "No Thanks" on the revive offer, Retry after a defeat, the first lane on
// the path choice, "Play Anyway" on the hard-level warning, "Lose it" on a weapon offered for a
// video. At the map after a win its shopping hand (HeadlessShopper) looks first, and the answers
// wait while it shops. Headless runs only; it also hands the frame's touches to the UI, as a
// device's input layer does.

#include <string>
#include <vector>

#include "app/lib/FighterEyes.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectables.h"

namespace app {

class HeadlessPlayer {
public:
    /// Seconds of real time a button is read before it is pressed, and between presses.
    static constexpr double ReadingSeconds = 1.0;
    /// Seconds of real time between two looks at the screen's buttons.
    static constexpr double GlanceSeconds = 0.1;
    /// The finger the player taps with.
    static constexpr int Finger = 7;

    /// A button as the player sees it.
    struct SeenButton {
        engine::Ref<engine::ui::Button> button;
        std::string label;   // the text written on it, or its name when it has none
        std::string screen;  // the screen it belongs to (its view's object), or empty
        engine::Vector2 position;
    };

    /// A hand's reading: a button is tapped once it has stayed in view for the
    /// reading time (ReadingSeconds unless given), and never sooner than that
    /// after the hand's last tap.
    class Reader {
    public:
        explicit Reader(double readingSeconds = ReadingSeconds) : reading_(readingSeconds) {}
        /// Reads `choice` (none: nothing worth pressing is in view); true when it taps now.
        bool Follow(const SeenButton* choice);

    private:
        double reading_;
        engine::Ref<engine::ui::Button> button_;
        double since_ = 0;
        double lastPress_ = -1e9;
    };

    /// The labels the player answers with, in the order it prefers them.
    [[nodiscard]] static const std::vector<std::string>& Answers();
    /// Every button a finger can press now that carries one of the answers:
    /// shown, interactable, so labelled and on top at its centre. The labels
    /// are read first, so only those buttons are looked for on top. Looked at
    /// once a frame: both hands asking in one frame share the look.
    [[nodiscard]] static std::vector<SeenButton> VisibleAnswers();
    /// The same look for other labels, taken afresh on every call; only which
    /// buttons there are and where their labels and screens sit is kept while
    /// the scene does not change (engine::detail::SceneVersion).
    [[nodiscard]] static std::vector<SeenButton> VisibleButtons(
        const std::vector<std::string>& labels);
    /// Whether a hand that last glanced in the real-time slot `lastSlot` (a
    /// tenth of a second each) is due to glance again; updates `lastSlot`.
    /// Both hands glance in the same frames, so they share one look.
    [[nodiscard]] static bool GlanceDue(double& lastSlot);

    /// Plugs the player into the frame's input phase of `engine`; its fighter sees with `eyes`.
    static void Install(engine::Engine& engine,
                        FighterEyes::Kind eyes = FighterEyes::Kind::Picture);
};

}  // namespace app
