#pragma once
// The shop popup's view model: four tabs choose the page, a snapping list
// shows one element and one page dot per entry of it, and the shop scene
// behind shows the character with the browsed item and one camera per
// category. It builds the list from the page's entries (level-locked ones
// show their locked picture), shows the selected entry's price, state and
// stats, and turns the list's settled pages into selections. While open it
// pauses the game (the UI manager counts it among the pausing popups), hides
// the game's cameras and HUD panels and shows the shop scene.
//
// A settled page outside the list (while the list is out of step with a
// shorter page) is clamped to the nearest end with the input blocked; the
// block is lifted at the next settled page. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "foundation/screens/ViewModel.h"
#include "game/economy/items/ShopModel.h"
#include "game/economy/items/ShopView.h"

namespace ViewModels {

class ShopViewModel : public Bindmere::Core::ViewModel<Views::ShopView, Models::ShopModel> {
public:
    using Category = Enumerations::ShopItemCategory;

    /// The registered shop, or none.
    [[nodiscard]] static engine::Ref<ShopViewModel> Registered();

    // ---- the list ----
    /// One element and one page dot per entry, in order; surplus ones go.
    void UpdateItemList(const std::shared_ptr<Models::ShopEntries>& entries);
    /// The buttons, price, title and page of the selected entry.
    void UpdateSelectedItem(bool initial, const std::string& itemId);
    /// The stats panel of `entry` (the required level while it is locked).
    void ItemStatsData(const Models::ShopEntry& entry);
    /// The shop scene shows the ammunition of `itemId` (other ids change nothing).
    void ActivateSelectedArrow(const std::string& itemId);
    void ChangeArrowActivities(const std::string& itemId);
    /// Hides the stats rows.
    void ClosedFeaturesPanel();

    // ---- handlers ----
    void OnCategorySelected(Category category);
    void OnSelectedPageSetOrUpdated(bool initial, Category category);
    void OnShopCurrentStateChanged(bool initial, Models::ShopPageState state);
    /// The list settled on `pageIndex`.
    void OnSelectionChangeEnd(int pageIndex);
    void OnLockStateChanged(bool initial, bool locked);
    void OnItemUnlockedAndSelected();
    /// Nothing shown follows whether a video can be watched.
    void OnCanWatchAdsChanged(bool /*initial*/, bool /*canWatch*/) {}

    void Awake() override;
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    engine::Ref<Views::ShopItemElement> shopEntryElementTemplate;
    engine::Ref<Views::PageIndicatorElement> pageIndicatorElementTemplate;
    engine::Color positiveFeedbackColor{0.3f, 0.85f, 0.3f, 1.0f};
    engine::Color negativeFeedbackColor{0.9f, 0.25f, 0.2f, 1.0f};
    engine::Ref<engine::ui::Sprite> inGameMoneyTexture;
    std::vector<engine::Ref<engine::GameObject>> playerCameras;

    // ---- run-time state ----
    std::vector<engine::Ref<Views::ShopItemElement>> elements;
    std::vector<engine::Ref<Views::PageIndicatorElement>> indicators;
    bool recoverScrollerOutOfRange = false;
    bool internalPageChange = false;
    /// What locked elements are given in place of their entry.
    Models::ShopEntry dummyModel = std::make_shared<Models::ShopItemModel>();

private:
    /// Shows `entry` on `element` as available or locked.
    void ShowEntry(Views::ShopItemElement& element, const Models::ShopEntry& entry) const;
    /// The entry of `itemId` on the current page, and its index; none when absent.
    [[nodiscard]] std::pair<Models::ShopEntry, int> CurrentEntry(const std::string& itemId) const;
    [[nodiscard]] const std::shared_ptr<Models::ShopEntries>& CurrentItems() const;
    void HideSelectionControls();
    void SendBrowseEvent(Category category) const;
    void Listen(bool add);
    void ShowSceneInstead(bool shop);
};

}  // namespace ViewModels
