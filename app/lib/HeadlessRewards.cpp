#include "app/lib/HeadlessRewards.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/lib/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using Seen = std::vector<HeadlessPlayer::SeenButton>;

constexpr const char* kWheelScreen = "LuckWheelPopup";
constexpr const char* kMissionScreen = "MissionPopup";
constexpr const char* kDailyScreen = "DailyRewardPopup";
constexpr const char* kStoreScreen = "StorePopup";
/// The bottom menu's store tab: it opens the store, and pressed again goes back to the map.
constexpr const char* kStoreTab = "Store";
/// A deal's caption while it can be claimed (its video badge).
constexpr const char* kDeal = "Get";
/// Real seconds a claimed deal's video may take before the hand gives up on it.
constexpr double kClaimGiveUpSeconds = 30.0;

struct Hand {
    HeadlessPlayer::Reader reader{HeadlessPlayer::ReadingSeconds};
    /// The missions were looked into at this map visit.
    bool visited = false;
    /// The daily deals were looked into at this map visit.
    bool dealsVisited = false;
    /// The last look into the store found every deal claimed.
    bool dealsClaimed = false;
    /// The deal pressed and not yet seen claimed, and when.
    engine::Ref<engine::ui::Button> deal;
    double dealPressedAt = 0;
};

/// The button so labelled on `screen`, or on any screen when `screen` is null.
const HeadlessPlayer::SeenButton* Find(const Seen& seen, const std::string& label,
                                       const char* screen) {
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const auto& button) {
        return button.label == label && (!screen || button.screen == screen);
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

/// The deal reads as claimed: no longer pressable, and "Claimed" written on it.
bool ShowsClaimed(const engine::ui::Button& deal) {
    if (deal.interactable()) return false;
    for (const auto& text : deal.gameObject()->GetComponentsInChildren<engine::ui::Text>())
        if (text->text() == "Claimed") return true;
    return false;
}

/// The daily deals part of the hand: from the map it opens the store, claims
/// the first deal it can, waits to see it claimed and goes back to the map by
/// the tab. `busy` is set while it waits for a claim (the answers wait too).
const HeadlessPlayer::SeenButton* ChooseDeal(Hand& hand, const Seen& seen, bool& busy) {
    const bool storeOpen = Find(seen, "Close", kStoreScreen) || Find(seen, kDeal, kStoreScreen);
    const auto* tab = Find(seen, kStoreTab, nullptr);
    if (hand.deal) {
        const bool claimed = ShowsClaimed(*hand.deal);
        const bool late =
            engine::Time::realtimeSinceStartupAsDouble() - hand.dealPressedAt > kClaimGiveUpSeconds;
        if (!claimed && !late) {
            busy = true;
            return nullptr;
        }
        engine::LogInfo(claimed ? "Headless player: daily deal claimed"
                                : "Headless player: daily deal not claimed; leaving the store");
        hand.deal = {};
        hand.dealsVisited = true;
    }
    if (storeOpen) {
        if (!hand.dealsVisited) {
            if (const auto* deal = Find(seen, kDeal, kStoreScreen)) return deal;
            hand.dealsVisited = true;
            hand.dealsClaimed = true;
        }
        return tab;
    }
    if (hand.dealsVisited || hand.dealsClaimed || !Find(seen, "Play", "")) return nullptr;
    return tab;
}

/// The hand's next press, or none.
const HeadlessPlayer::SeenButton* Choose(Hand& hand, const Seen& seen, bool& busy) {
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
    if (!hand.visited) {
        const auto* missions = Find(seen, "Missions", "");
        if (missions && Find(seen, "Play", "") && CarriesABadge(*missions->button, "Missions"))
            return missions;
    }
    return ChooseDeal(hand, seen, busy);
}

}  // namespace

bool HeadlessRewards::Look() {
    auto& hand = engine::ResetOnce::Static<Hand>();
    const auto seen =
        HeadlessPlayer::VisibleButtons({"Spin", "Collect", "Missions", "Claim", "Take", "Close",
                                        "Play", "Continue", "x2", kStoreTab, kDeal});
    // A victory starts a new map visit.
    if (Find(seen, "Continue", "VictoryPopup")) hand.visited = false;
    // The deals count a visit from any victory, also one left by its "x2".
    if (Find(seen, "Continue", "VictoryPopup") || Find(seen, "x2", "VictoryPopup"))
        hand.dealsVisited = false;
    bool busy = false;
    const auto* choice = Choose(hand, seen, busy);
    if (hand.reader.Follow(choice) && choice->label == kDeal && choice->screen == kStoreScreen) {
        hand.deal = choice->button;
        hand.dealPressedAt = engine::Time::realtimeSinceStartupAsDouble();
    }
    return choice != nullptr || busy;
}

}  // namespace app
