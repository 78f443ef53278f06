#pragma once
// The headless player's shopping hand. Once it has seen a victory, it goes
// shopping at the map that follows: it presses the map's "Shop", then every
// tab from left to right, stepping on through each page from where it stands
// with its ">" button, and presses "Buy" wherever the buy button can be
// pressed (the coins cover the price shown), then "Close". It pages as a
// person flicks through a shop, quicker than it reads a dialog. Back at the map it hands over to
// the answering hand, which plays on. It reads only the buttons the screen shows (pressable, on
// top, with the labels on them and the screen they belong to), taps as a person does, and never
// watches videos for an item. A visit that stops getting anywhere (nothing to press for
// GiveUpSeconds) is left. Headless runs only; main thread.

#include <string>
#include <vector>

namespace app {

class HeadlessShopper {
public:
    /// One look at the screen, made at each of the player's glances; true
    /// while the shopper has the player's hands (the answers wait).
    static bool Look();

    /// The shop's tabs, left to right.
    [[nodiscard]] static const std::vector<std::string>& Tabs();

    /// Real seconds each press in the shop is looked at first.
    static constexpr double PagingSeconds = 0.4;
    /// Real seconds without a press after which a shop visit is given up.
    static constexpr double GiveUpSeconds = 20.0;
};

}  // namespace app
