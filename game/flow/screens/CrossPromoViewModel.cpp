/*
 * Picks one advertised item for each of three panels, shows or hides the panels by the number of
 * completed levels, and reacts to taps. The view model holds the item lists and binds the buttons
 * to the model's methods. The model reads those lists back through its link, draws an item, sets
 * its sprite and remembers it as the panel's current item. A tap acts on that remembered item and
 * then runs the whole choice again. The view model has to be initialised first, because until then
 * a request to choose does nothing.
 */
#include "game/flow/screens/CrossPromoViewModel.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/VictoryViewModel.h"

namespace {

// In seconds on the real-time clock, so a paused or slowed game does not hold the button back.
constexpr float kLargeCloseButtonDelay = 5.0f;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

template <class TWidget>
void ShowWidget(const engine::Ref<TWidget>& widget, bool active) {
    if (widget) widget->gameObject()->SetActive(active);
}

}  // namespace

// ---- data -------------------------------------------------------------------------------

void CrossPromoItem::Describe(engine::Describer& d) {
    // The run-time fields promoOddMin, promoOddMax and clickValue are left out: ChooseAmongClicked
    // works them out again before it reads them.
    d.Field("promoName", promoName)
        .Field("promoAndroidUrl", promoAndroidUrl)
        .Field("promoIosUrl", promoIosUrl)
        .Field("impressionAndroidUrl", impressionAndroidUrl)
        .Field("impressionIosUrl", impressionIosUrl)
        .Field("promoImage", promoImage)
        .Field("oddRatio", oddRatio);
}

void CrossPromoView::Describe(engine::Describer& d) {
    SimpleView::Describe(d);
    d.Field("promoSmallWinImage", promoSmallWinImage)
        .Field("promoLargeWinImage", promoLargeWinImage)
        .Field("promoSmallMapImage", promoSmallMapImage)
        .Field("promoSmallWinButton", promoSmallWinButton)
        .Field("promoLargeWinButton", promoLargeWinButton)
        .Field("promoSmallMapButton", promoSmallMapButton)
        .Field("promoLargeWinCloseButton", promoLargeWinCloseButton)
        .Field("contentLargeWin", contentLargeWin)
        .Field("contentSmallWin", contentSmallWin)
        .Field("contentSmallMap", contentSmallMap);
}

// ---- model: choice ----------------------------------------------------------------------

CrossPromoModel::CrossPromoModel() : viewModel(CrossPromoViewModel::Registered()) {}

// Each call reseeds from the clock, so within one millisecond all three panels draw the same r.
// With r = 450 each takes position 1 of its own list, or the last entry of a shorter one.
void CrossPromoModel::Initialize() {
    Choose(Panel::SmallMap);
    Choose(Panel::SmallWin);
    Choose(Panel::LargeWin);
}

// Of the 1000 possible draws, 400 give the first entry, 300 the second and 300 the third. Entries
// after the third are never reached this way, only through ChooseAmongClicked.
std::size_t CrossPromoModel::PickPosition(int r) {
    if (r <= 399) return 0;
    if (r <= 699) return 1;
    return 2;
}

// Goes by position alone and reads no clicked flag. A position past the end is clamped to the last
// entry: with two items, r = 850 gives position 2, which becomes 1, so the second item takes 400
// to 999. An empty slot comes back as null, which sends Choose to the fallback.
std::shared_ptr<CrossPromoItem> CrossPromoModel::GetPromoItemClickValueControl(
    const CrossPromoItems& items) {
    // Reseeded from the clock at each pick: picks within one millisecond agree.
    random_.Seed(static_cast<std::uint32_t>(engine::Time::Now().Millisecond()));
    const int r = random_.Range(0, 1000);
    // Must come before the clamp, since size() - 1 on an empty list would wrap round to a huge
    // unsigned number.
    if (items.empty()) return nullptr;
    return items[std::min(PickPosition(r), items.size() - 1)];
}

std::shared_ptr<CrossPromoItem> CrossPromoModel::ChooseAmongClicked(const CrossPromoItems& items) {
    std::vector<std::shared_ptr<CrossPromoItem>> candidates;
    int start = 0;
    for (const auto& item : items) {
        if (!item) continue;
        // The flag is read from the preferences at every fallback, so a tap saved a moment ago
        // already counts. An item that was never tapped reads as 0 and is left out.
        item->clickValue = engine::Preferences::GetInt(item->promoName, 0);
        if (item->clickValue != 1) continue;
        item->promoOddMin = start;
        item->promoOddMax = item->oddRatio + 2 * start;
        // The ranges include both ends, so the next one starts one past this maximum. A first item
        // with oddRatio 10 covers 0 to 10 and the second starts at 11, with no gap or overlap.
        start = item->promoOddMax + 1;
        candidates.push_back(item);
    }
    const int r = random_.Range(0, start);
    for (const auto& item : candidates)
        if (r >= item->promoOddMin && r <= item->promoOddMax) return item;
    // Reached with no candidates, when no item of the list has been tapped; the panel then stays
    // without an item.
    return nullptr;
}

// Returns a reference to the slot itself, so that Choose can clear and fill it. LargeWin leaves
// the switch for the last return, which gives every path a result.
std::shared_ptr<CrossPromoItem>& CrossPromoModel::Current(Panel panel) {
    switch (panel) {
        case Panel::SmallMap:
            return currentSmallMapPromo;
        case Panel::SmallWin:
            return currentSmallWinPromo;
        case Panel::LargeWin:
            break;
    }
    return currentLargeWinPromo;
}

void CrossPromoModel::Choose(Panel panel) {
    if (!viewModel || !viewModel->View()) return;
    const auto& vm = *viewModel;
    const auto& view = *vm.View();
    const CrossPromoItems& items = panel == Panel::SmallMap   ? vm.promoSmallMapItems
                                   : panel == Panel::SmallWin ? vm.promoSmallWinItems
                                                              : vm.promoLargeWinItems;
    const auto& image = panel == Panel::SmallMap   ? view.promoSmallMapImage
                        : panel == Panel::SmallWin ? view.promoSmallWinImage
                                                   : view.promoLargeWinImage;
    auto& current = Current(panel);
    // Cleared before the pick, so a failed choice leaves null here. ApplyVisibility then hides the
    // panel and Clicked ignores it, instead of both using the previous item.
    current.reset();
    // An empty list has nothing to fall back on: its panel stays hidden.
    auto picked = GetPromoItemClickValueControl(items);
    if (!picked && !items.empty()) picked = ChooseAmongClicked(items);
    if (picked) {
        if (image) image->SetSprite(picked->promoImage);
        current = std::move(picked);
    }
    ApplyVisibility(panel);
}

// Reads the level count and the current items, so it has to run after the pick. At level 7 the map
// panel and the small victory panel can show; at level 20 the map panel and the large one. The
// large panel's levels are all even and the small victory panel needs an odd one, so one level
// never raises both.
void CrossPromoModel::ApplyVisibility(Panel panel) {
    const auto& view = *viewModel->View();
    const int level = PlayerData::LastPlayedLevel();
    const bool odd = level % 2 != 0;
    switch (panel) {
        case Panel::SmallMap:
            SetActive(view.contentSmallMap, level >= 2 && currentSmallMapPromo);
            return;
        case Panel::SmallWin:
            if (level < 2) {
                SetActive(view.contentSmallWin, false);
                return;
            }
            SetActive(view.contentSmallWin, odd && currentSmallWinPromo);
            ShowWidget(view.promoSmallWinImage, odd);
            ShowWidget(view.promoSmallWinButton, odd);
            return;
        case Panel::LargeWin:
            // 0 counts as a multiple of 20: leaving the first level for the map raises it.
            SetActive(view.contentLargeWin,
                      (level % 20 == 0 || level == 10) && currentLargeWinPromo);
            return;
    }
}

// ---- model: taps ------------------------------------------------------------------------

void CrossPromoModel::SmallWinClicked() {
    Clicked(Panel::SmallWin);
}
void CrossPromoModel::LargeWinClicked() {
    Clicked(Panel::LargeWin);
}
void CrossPromoModel::SmallMapClicked() {
    Clicked(Panel::SmallMap);
}

void CrossPromoModel::Clicked(Panel panel) {
    const auto item = Current(panel);
    const auto vm = viewModel.Get();
    if (!item || !vm) return;  // a hidden panel takes no taps
    // Saved before the new choice below, so that the fallback already sees this item as tapped.
    engine::Preferences::SetInt(item->promoName, 1);
    engine::Application::OpenURL(item->promoAndroidUrl);
    vm->InitializeCrossPromo();
    const auto& view = *vm->View();
    // Has to follow InitializeCrossPromo, whose new choice may have just switched the tapped panel
    // on again.
    SetActive(panel == Panel::SmallMap   ? view.contentSmallMap
              : panel == Panel::SmallWin ? view.contentSmallWin
                                         : view.contentLargeWin,
              false);
}

// ---- view model -------------------------------------------------------------------------

engine::Ref<CrossPromoViewModel> CrossPromoViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<CrossPromoViewModel>() : engine::Ref<CrossPromoViewModel>();
}

void CrossPromoViewModel::Initialize() {
    // The handlers point at the current model, so they are removed while it still exists. The base
    // call then makes the model that Buttons(true) binds.
    if (bound_) Buttons(false);
    ViewModel::Initialize();
    Buttons(true);
}

void CrossPromoViewModel::OnDestroy() {
    // Buttons asks for the model, hence the check that there is one.
    if (bound_ && Initialized()) Buttons(false);
}

void CrossPromoViewModel::InitializeCrossPromo() {
    if (!Initialized()) return;
    Model().Initialize();
    // The delayed call tests this reference before use, because the view model may be destroyed
    // during the wait.
    auto self = engine::RefTo(this);
    engine::Timing::RunDelayed(
        *this, kLargeCloseButtonDelay,
        [self] {
            if (self) self->ShowLargeCloseButton();
        },
        engine::TimingClock::Realtime);
}

void CrossPromoViewModel::CloseWinLargePanel() {
    if (View()) SetActive(View()->contentLargeWin, false);
}

// The button belongs to the victory popup's view. It follows the large panel's state at this
// moment, so a panel closed during the wait leaves the button hidden.
void CrossPromoViewModel::ShowLargeCloseButton() {
    const auto victory = VictoryViewModel::Registered();
    if (!victory || !victory->View() || !View()) return;
    const auto& large = View()->contentLargeWin;
    ShowWidget(victory->View()->crossPromoLargeCloseButton, large && large->activeSelf());
}

void CrossPromoViewModel::Buttons(bool add) {
    // Repeated calls with the same value do nothing, so Initialize, Bind and Unbind can overlap
    // without binding a handler twice. Without a view bound_ keeps its value, and a later call can
    // still bind.
    if (!View() || add == bound_) return;
    bound_ = add;
    auto& view = *View();
    auto& model = Model();
    Screens::Wire(view.promoSmallWinButton,
                  engine::Bind<void()>(&model, &CrossPromoModel::SmallWinClicked), add);
    Screens::Wire(view.promoLargeWinButton,
                  engine::Bind<void()>(&model, &CrossPromoModel::LargeWinClicked), add);
    Screens::Wire(view.promoSmallMapButton,
                  engine::Bind<void()>(&model, &CrossPromoModel::SmallMapClicked), add);
    Screens::Wire(view.promoLargeWinCloseButton,
                  engine::Bind<void()>(this, &CrossPromoViewModel::CloseWinLargePanel), add);
}

void CrossPromoViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
    d.Field("promoSmallWinItems", promoSmallWinItems)
        .Field("promoLargeWinItems", promoLargeWinItems)
        .Field("promoSmallMapItems", promoSmallMapItems);
}
