#include "app/lib/HeadlessShopper.h"

#include <algorithm>

#include "app/lib/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace app {

namespace {

using Seen = std::vector<HeadlessPlayer::SeenButton>;

constexpr const char* kShopScreen = "ShopPopup";
constexpr const char* kVictoryScreen = "VictoryPopup";

enum class Phase { Waiting, Entering, Browsing, Leaving };

struct Visit {
    Phase phase = Phase::Waiting;
    bool won = false;  // a victory was seen since the last visit
    /// The tab pressed last: -1 before the first.
    int tab = -1;
    double lastProgress = 0;
    HeadlessPlayer::Reader reader{HeadlessShopper::PagingSeconds};
};

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

/// The button labelled `label` on `screen` ("" for the map, which is no popup).
const HeadlessPlayer::SeenButton* Find(const Seen& seen, const std::string& label,
                                       const std::string& screen) {
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const auto& button) {
        return button.label == label && button.screen == screen;
    });
    return found == seen.end() ? nullptr : &*found;
}

const std::vector<std::string>& Labels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> all = {"Continue", "x2", "Shop", "Play", "Buy", ">", "Close"};
        for (const auto& tab : HeadlessShopper::Tabs()) all.push_back(tab);
        return all;
    }();
    return labels;
}

bool AtTheMap(const Seen& seen) {
    return Find(seen, "Shop", "") && Find(seen, "Play", "");
}

/// Taps `choice` once read; a tap counts as progress.
bool Press(Visit& visit, const HeadlessPlayer::SeenButton* choice) {
    if (!visit.reader.Follow(choice)) return false;
    visit.lastProgress = Now();
    return true;
}

/// The tab after the last one pressed; a tab already shown (pressing it
/// changes nothing) is looked through from where its page stands.
void NextTab(Visit& visit, const Seen& seen) {
    const auto& tabs = HeadlessShopper::Tabs();
    const auto* tab = Find(seen, tabs[static_cast<std::size_t>(visit.tab + 1)], kShopScreen);
    if (Press(visit, tab) || !tab) ++visit.tab;
}

/// The shop's next step: the first tab, buy what can be bought, page on, the
/// next tab, or leave.
void Browse(Visit& visit, const Seen& seen) {
    if (visit.tab < 0) {
        NextTab(visit, seen);
        return;
    }
    if (const auto* buy = Find(seen, "Buy", kShopScreen)) {
        Press(visit, buy);
        return;
    }
    if (const auto* next = Find(seen, ">", kShopScreen)) {
        Press(visit, next);
        return;
    }
    if (visit.tab + 1 < static_cast<int>(HeadlessShopper::Tabs().size())) {
        NextTab(visit, seen);
        return;
    }
    if (Press(visit, Find(seen, "Close", kShopScreen))) visit.phase = Phase::Leaving;
}

}  // namespace

const std::vector<std::string>& HeadlessShopper::Tabs() {
    static const std::vector<std::string> tabs = {"Launchers", "Armour", "Bullets", "Coins"};
    return tabs;
}

bool HeadlessShopper::Look() {
    auto& visit = engine::ResetOnce::Static<Visit>();
    const auto seen = HeadlessPlayer::VisibleButtons(Labels());
    const bool inShop = Find(seen, "Close", kShopScreen) != nullptr;
    if (visit.phase != Phase::Waiting && !inShop && visit.phase != Phase::Entering &&
        AtTheMap(seen)) {
        // Back at the map: the other hand plays on.
        visit = Visit{};
        return false;
    }
    if (visit.phase != Phase::Waiting && Now() - visit.lastProgress > GiveUpSeconds) {
        engine::LogWarning("Headless player: the shop visit got nowhere; leaving it.");
        visit = Visit{};
        return false;
    }
    switch (visit.phase) {
        case Phase::Waiting:
            if (std::any_of(seen.begin(), seen.end(),
                            [](const auto& button) { return button.screen == kVictoryScreen; }))
                visit.won = true;
            if (!visit.won || !AtTheMap(seen)) return false;
            visit.phase = Phase::Entering;
            visit.lastProgress = Now();
            [[fallthrough]];
        case Phase::Entering:
            if (inShop) {
                visit.phase = Phase::Browsing;
                visit.lastProgress = Now();
                return true;
            }
            Press(visit, Find(seen, "Shop", ""));
            return true;
        case Phase::Browsing:
            Browse(visit, seen);
            return true;
        case Phase::Leaving:
            return true;
    }
    return false;
}

}  // namespace app
