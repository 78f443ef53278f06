#pragma once
// The headless player's hand for the map's rewards. When the luck wheel is
// up it presses "Spin", then "Collect" (it never watches a video to double).
// At the map, when the missions button carries a badge with a number, it
// opens the missions, presses "Claim" while a claim can be pressed and then
// "Close"; it looks in once per map visit (the badge is the map's, read as
// the map was shown). Then, once per map visit, it opens the store by the
// bottom menu's "Store" tab, presses the first daily deal it can ("Get": the
// rewarded video plays), waits to see it claimed and presses the tab again to
// go back to the map; once a look into the store finds every deal claimed it
// stops opening it. A daily-reward popup in view (a player's button opens it)
// is taken with "Take" when today's reward is still there, else closed with
// "Close". It reads only the buttons the screen shows, as the other hands do.
// Headless runs only; main thread.

namespace app {

class HeadlessRewards {
public:
    /// One look at the screen, made at each of the player's glances; true
    /// while this hand has the player's hands (the answers wait).
    static bool Look();
};

}  // namespace app
