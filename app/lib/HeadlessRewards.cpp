#include "app/lib/HeadlessRewards.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/lib/HeadlessPlayer.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using Seen = std::vector<HeadlessPlayer::SeenButton>;

constexpr const char* kWheelScreen = "LuckWheelPopup";
constexpr const char* kMissionScreen = "MissionPopup";
constexpr const char* kDailyScreen = "DailyRewardPopup";

struct Hand {
    HeadlessPlayer::Reader reader{HeadlessPlayer::ReadingSeconds};
    /// The missions were looked into at this map visit.
    bool visited = false;
};

const HeadlessPlayer::SeenButton* Find(const Seen& seen, const std::string& label,
                                       const std::string& screen) {
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const auto& button) {
        return button.label == label && button.screen == screen;
    });
    return found == seen.end() ? nullptr : &*found;
}

/// A number shown on the button besides its label: the badge of things to collect.
bool CarriesABadge(const engine::ui::Button& button, const std::string& label) {
    for (const auto& text : button.gameObject()->GetComponentsInChildren<engine::ui::Text>()) {
        const std::string& shown = text->text();
        if (shown == label || shown.empty()) continue;
        if (std::all_of(shown.begin(), shown.end(),
                        [](unsigned char c) { return std::isdigit(c); }) &&
            shown != "0")
            return true;
    }
    return false;
}

/// The hand's next press, or none.
const HeadlessPlayer::SeenButton* Choose(Hand& hand, const Seen& seen) {
    // A daily reward in view is taken; taken (or none today), the popup is closed.
    if (const auto* take = Find(seen, "Take", kDailyScreen)) return take;
    if (const auto* close = Find(seen, "Close", kDailyScreen)) return close;
    if (const auto* spin = Find(seen, "Spin", kWheelScreen)) return spin;
    if (const auto* collect = Find(seen, "Collect", kWheelScreen)) return collect;
    if (const auto* claim = Find(seen, "Claim", kMissionScreen)) {
        hand.visited = true;
        return claim;
    }
    if (const auto* close = Find(seen, "Close", kMissionScreen)) {
        hand.visited = true;
        return close;
    }
    if (hand.visited) return nullptr;
    const auto* missions = Find(seen, "Missions", "");
    if (missions && Find(seen, "Play", "") && CarriesABadge(*missions->button, "Missions"))
        return missions;
    return nullptr;
}

}  // namespace

bool HeadlessRewards::Look() {
    auto& hand = engine::ResetOnce::Static<Hand>();
    const auto seen = HeadlessPlayer::VisibleButtons(
        {"Spin", "Collect", "Missions", "Claim", "Take", "Close", "Play", "Continue"});
    // A victory starts a new map visit.
    if (Find(seen, "Continue", "VictoryPopup")) hand.visited = false;
    const auto* choice = Choose(hand, seen);
    hand.reader.Follow(choice);
    return choice != nullptr;
}

}  // namespace app
