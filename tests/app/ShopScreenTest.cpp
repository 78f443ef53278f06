// The packaged shop popup after a real start-up, pressed and swiped through
// touches on what it shows: one element and page dot per entry of a page;
// browsing to an owned launcher selecting it with its stats and its custom
// event; a level-locked item's required level; a video item counting up to its
// unlock; buying with coins and buying a coin pack (or unlocking one with
// videos) paying its coins; a page without entries; the armour page without
// its saved entry; a page index outside the list clamped while the input is
// blocked; the "Browse_Shop" categories; the first session's close bringing
// the start menu back and the defeat popup's shop bringing the defeat back;
// and the shop scene's cameras and preview models.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/items/StoreScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "support/EngineTest.h"
#include "support/Outbox.h"

namespace shop_screen_test {
namespace {

/// The shop's log lines of a purchase (UTF-8).
constexpr const char* kPurchaseAsked = "satt\xC4\xB1n al\xC4\xB1m istek";
constexpr const char* kPurchased =
    "satt\xC4\xB1n al\xC4\xB1m ba\xC5\x9F"
    "ar\xC4\xB1";

using Category = Enumerations::ShopItemCategory;
using ViewModels::ShopViewModel;

class ShopScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        StepSeconds(5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Game");
        shop = ShopViewModel::Registered();
        ASSERT_TRUE(shop && shop->Initialized());
    }

    [[nodiscard]] Views::ShopView& View() const { return *shop->View(); }
    [[nodiscard]] Models::ShopModel& Model() const { return shop->Model(); }
    static const Managers::InventoryManager& Inventory() {
        return *Managers::InventoryManager::Instance();
    }

    void Open() {
        UIManager::Instance()->ShowShopPopup({});
        StepSeconds(1);
        ASSERT_TRUE(View().IsOpened());
    }
    /// A finger taps the centre of `object`, which must be what lies on top there.
    template <class T>
    void Tap(const engine::Ref<T>& widget) {
        ASSERT_TRUE(widget);
        const auto centre =
            widget->template GetComponent<engine::ui::RectTransform>()->ScreenRect().center();
        auto& events = engine::ui::EventSystem::Current();
        ASSERT_TRUE(IsOnTop(widget->gameObject(), events.RaycastTop(centre)))
            << widget->gameObject()->name() << " is covered";
        events.InjectClick(centre, 5);
        StepSeconds(0.5);
    }
    static bool IsOnTop(const engine::Ref<engine::GameObject>& target,
                        const engine::Ref<engine::GameObject>& hit) {
        for (auto* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == target) return true;
        return false;
    }
    /// A finger swipes across the page list, right to left (`onward`) or back.
    void Swipe(bool onward) {
        const auto list =
            View().scrollSnap->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const float dx = onward ? -150.0f : 150.0f;
        const engine::Vector2 from{list.center().x - dx, list.center().y + 120.0f};
        auto& events = engine::ui::EventSystem::Current();
        events.InjectPointerDown(from, 6);
        events.InjectPointerUp({from.x + 2 * dx, from.y}, 6);
        StepSeconds(0.5);
    }
    void ShowTab(Category page) {
        const auto& v = View();
        const auto& tab = page == Category::Bow     ? v.bowCategoryButton
                          : page == Category::Armor ? v.armorCategoryButton
                          : page == Category::Arrow ? v.arrowCategoryButton
                                                    : v.coinCategoryButton;
        Tap(tab);
        ASSERT_EQ(Model().SelectedPage.Value(), page);
    }
    /// Swipes on until the page shows `itemId`.
    void BrowseTo(const std::string& itemId) {
        for (int i = 0; i < 8 && Model().CurrentState.Value().selectedItemId != itemId; ++i)
            Swipe(true);
        ASSERT_EQ(Model().CurrentState.Value().selectedItemId, itemId);
    }
    [[nodiscard]] std::size_t ShownElements() const {
        std::size_t shown = 0;
        for (const auto& page : View().scrollSnap->pages())
            if (page->activeSelf()) ++shown;
        return shown;
    }
    [[nodiscard]] std::size_t Dots() const {
        return static_cast<std::size_t>(View().indicatorRoot->transform().childCount());
    }
    [[nodiscard]] std::size_t PageSize() const {
        return Model().CurrentState.Value().items->size();
    }
    [[nodiscard]] const Views::ShopItemElement& ElementOf(const std::string& itemId) const {
        const auto& items = *Model().CurrentState.Value().items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->ItemId() == itemId) return *shop->elements[i];
        throw std::runtime_error("not on the page: " + itemId);
    }
    [[nodiscard]] static std::vector<nlohmann::json> CloudEvents(const std::string& name) {
        std::vector<nlohmann::json> found;
        for (auto& line : testing_support::Outbox("firebase"))
            if (line["event"] == name) found.push_back(std::move(line));
        return found;
    }

    engine::Ref<ShopViewModel> shop;
};

TEST_F(ShopScreenTest, EachPageHasOneElementAndDotPerEntryAndShowsTheSelection) {
    // Laid out once off-screen on its first frame, then put back hidden.
    const auto& content = View().PopupContentRoot()->transform();
    EXPECT_FALSE(View().PopupContentRoot()->activeSelf());
    EXPECT_EQ(content.localScale(), engine::Vector3::zero());
    EXPECT_FLOAT_EQ(content.localPosition().x, 0.0f);
    Open();
    EXPECT_TRUE(View().storeScene->activeSelf());
    EXPECT_FALSE(View().gameCamera->activeSelf());
    EXPECT_TRUE(GameManager::Instance()->Paused.Value()) << "the shop pauses the game";
    EXPECT_TRUE(PlayerData::DidShopOpen());
    EXPECT_TRUE(StoreScene::Instance()->playerVirtualCam->activeSelf());
    EXPECT_FALSE(StoreScene::Instance()->bowVirtualCam->activeSelf());

    // It opens on the armour, at the owned default: "Selected", no buy button.
    EXPECT_EQ(Model().SelectedPage.Value(), Category::Armor);
    EXPECT_EQ(Model().CurrentState.Value().selectedItemId, "tq-Armor-Default");
    EXPECT_EQ(View().moneyTextDisplay->text(), "Selected");
    EXPECT_FALSE(View().buyButton->gameObject()->activeSelf());
    EXPECT_TRUE(View().armorCategoryButton->selected);
    EXPECT_FALSE(View().bowCategoryButton->selected);

    for (const auto page : {Category::Bow, Category::Arrow, Category::Coin, Category::Armor}) {
        SCOPED_TRACE(engine::EnumToString(page));
        ShowTab(page);
        EXPECT_EQ(ShownElements(), PageSize());
        EXPECT_EQ(static_cast<std::size_t>(View().scrollSnap->pageCount()), PageSize());
        EXPECT_EQ(Dots(), PageSize());
        EXPECT_EQ(shop->elements.size(), PageSize()) << "surplus elements go";
        // One dot lit, at the selected entry's page, where the list rests.
        int lit = 0;
        for (std::size_t i = 0; i < shop->indicators.size(); ++i)
            if (shop->indicators[i]->indicator()->activeSelf()) {
                ++lit;
                EXPECT_EQ(static_cast<int>(i), View().scrollSnap->CurrentPage());
            }
        EXPECT_EQ(lit, 1);
        StepSeconds(1);  // let the removed elements go
        EXPECT_EQ(static_cast<std::size_t>(View().elementsRoot->transform().childCount()),
                  PageSize());
    }
    // The ammunition page shows its default in the shop scene.
    ShowTab(Category::Arrow);
    EXPECT_TRUE(StoreScene::Instance()->defarrow->activeSelf());
    EXPECT_FALSE(StoreScene::Instance()->firearrow->activeSelf());
    EXPECT_TRUE(StoreScene::Instance()->bowVirtualCam->activeSelf()) << "ammunition: launcher cam";
}

TEST_F(ShopScreenTest, SwipingToAnOwnedLauncherSelectsItWithItsStatsAndItsEvent) {
    Inventory().AddItem("tq-Weapon-Hunter", 1);
    Open();
    ShowTab(Category::Bow);
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Default");
    BrowseTo("tq-Weapon-Hunter");

    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Hunter");
    EXPECT_FLOAT_EQ(PlayerData::GunStability(), 2.5f);
    EXPECT_EQ(PlayerData::GunDamage(), 80);
    EXPECT_EQ(PlayerData::GunAmmo(), 9);
    EXPECT_EQ(View().moneyTextDisplay->text(), "Selected");
    EXPECT_EQ(View().moneyTextDisplay->color(), shop->positiveFeedbackColor);
    EXPECT_FALSE(View().unlockRewardButton->gameObject()->activeSelf());
    EXPECT_EQ(View().itemNameNewText->text(), "Hunter");
    EXPECT_EQ(View().gunStability->text(), "+0.5");
    EXPECT_EQ(View().gunAmmo->text(), "+1");
    EXPECT_FLOAT_EQ(View().gunAmmoValue->value(), 9.0f);
    EXPECT_TRUE(View().gunAmmo->transform().parent()->gameObject()->activeSelf());
    EXPECT_FALSE(View().gunDamage->transform().parent()->gameObject()->activeSelf());
    StepSeconds(1);
    const auto sent = CloudEvents("Bow_");
    ASSERT_FALSE(sent.empty());
    for (const auto& line : sent) EXPECT_TRUE(line["params"].empty()) << "no parameters";
}

TEST_F(ShopScreenTest, AnItemOnOfferIsTriedOnAndALockedOneShowsItsLevel) {
    Open();
    ShowTab(Category::Bow);
    BrowseTo("tq-Weapon-Viper");  // on offer, not owned: the player's launcher wears it
    const auto& player = Controller::PlayerController::Instance();
    ASSERT_TRUE(player && player->playerWeaponSkin);
    const auto launcher = player->playerWeaponSkin->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(launcher->mainTexture(), "WeaponViper_Albedo");
    EXPECT_EQ(launcher->normalMap(), "WeaponViper_Normal");
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Default") << "browsing selects only owned";

    // The Falcon opens at level 2: locked, its level in the negative colour.
    BrowseTo("tq-Weapon-Falcon");
    ASSERT_EQ(PlayerData::LastPlayedLevel(), 0);
    EXPECT_TRUE(View().unlockLevelDisplay->gameObject()->activeSelf());
    EXPECT_EQ(View().unlockLevelDisplay->text(), "LEVEL 2");
    EXPECT_EQ(View().unlockLevelDisplay->color(), shop->negativeFeedbackColor);
    EXPECT_FALSE(View().moneyTextDisplay->gameObject()->activeSelf());
    EXPECT_FALSE(View().moneyImageDisplay->gameObject()->activeSelf());
    EXPECT_FALSE(View().buyButton->interactable());
    EXPECT_FALSE(View().unlockRewardButton->gameObject()->activeSelf());
    // The shop's own launcher model shows the locked one.
    const auto preview = View().playerWeaponSkin->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(preview->mainTexture(), "WeaponFalcon_Albedo");
}

TEST_F(ShopScreenTest, AVideoItemCountsItsVideosUpToTheUnlockAndSelection) {
    Open();
    ShowTab(Category::Bow);
    BrowseTo("tq-Weapon-Viper");
    const auto& element = ElementOf("tq-Weapon-Viper");
    EXPECT_TRUE(element.rewardObj->activeSelf());
    EXPECT_EQ(element.dValueCount->text(), "0/");
    EXPECT_EQ(element.sValueCount->text(), "3");
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        // A video is ready within a few seconds (the stand-in loads one after each show).
        for (int i = 0; i < 20 && !View().unlockRewardButton->interactable(); ++i) StepSeconds(0.5);
        ASSERT_TRUE(View().unlockRewardButton->gameObject()->activeSelf());
        Tap(View().unlockRewardButton);
        for (int i = 0; i < 40 && Model().Locked.Value(); ++i) StepSeconds(0.5);
        ASSERT_FALSE(Model().Locked.Value());
        if (watched < 3) {
            EXPECT_EQ(element.dValueCount->text(), std::to_string(watched) + "/");
            EXPECT_FALSE(Inventory().CheckInventory("tq-Weapon-Viper"));
        }
    }
    EXPECT_TRUE(Inventory().CheckInventory("tq-Weapon-Viper"));
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Viper");
    EXPECT_FALSE(element.rewardObj->activeSelf()) << "owned: no counter";
    EXPECT_TRUE(element.check->activeSelf());
    EXPECT_EQ(View().moneyTextDisplay->text(), "Selected");
}

TEST_F(ShopScreenTest, CoinsBuyAnItemAndACoinPackPaysItsCoins) {
    Managers::InventoryManager::Instance()->AddCoin(3000 - Inventory().GetCoin());
    Open();
    // Armour at 4500 is out of reach: the price in the negative colour, no press.
    ShowTab(Category::Armor);
    BrowseTo("tq-Armor-Kevlar");
    EXPECT_FALSE(View().buyButton->interactable());
    EXPECT_EQ(View().moneyTextDisplay->text(), "4500");
    EXPECT_EQ(View().moneyTextDisplay->color(), shop->negativeFeedbackColor);

    ShowTab(Category::Bow);
    BrowseTo("tq-Weapon-Hunter");
    EXPECT_TRUE(View().buyButton->interactable());
    EXPECT_EQ(View().moneyTextDisplay->text(), "2500");
    EXPECT_EQ(View().moneyTextDisplay->color(), shop->positiveFeedbackColor);
    Tap(View().buyButton);
    EXPECT_EQ(Inventory().GetCoin(), 500);
    EXPECT_TRUE(Inventory().CheckInventory("tq-Weapon-Hunter"));
    EXPECT_EQ(PlayerData::SelectedGun(), "tq-Weapon-Hunter");
    EXPECT_EQ(PlayerData::GunDamage(), 80);
    EXPECT_FALSE(View().buyButton->gameObject()->activeSelf());
    EXPECT_EQ(View().moneyTextDisplay->text(), "Selected");
    EXPECT_TRUE(logs.Contains(kPurchaseAsked));
    EXPECT_TRUE(logs.Contains(kPurchased));
    EXPECT_EQ(TopBarViewModel::FindModel()->Money.Value(), 500);

    // The pouch costs 500 and pays 1500, once.
    ShowTab(Category::Coin);
    BrowseTo("tq-Coin-Pack-Small");
    Tap(View().buyButton);
    EXPECT_EQ(Inventory().GetCoin(), 1500);
    EXPECT_EQ(TopBarViewModel::FindModel()->Money.Value(), 1500);
    EXPECT_TRUE(Inventory().CheckInventory("tq-Coin-Pack-Small"));
    EXPECT_FALSE(View().buyButton->gameObject()->activeSelf()) << "a pack is bought once";
    EXPECT_FALSE(ElementOf("tq-Coin-Pack-Small").check->activeSelf()) << "no owned mark on coins";
    Model().UnlockItem();  // even a call past the hidden button pays nothing twice
    EXPECT_EQ(Inventory().GetCoin(), 1500);
}

TEST_F(ShopScreenTest, APageOutsideTheListIsClampedWhileTheInputIsBlocked) {
    Open();
    ShowTab(Category::Bow);
    const auto items = Model().CurrentState.Value().items;
    // The list settles on a page the current entries do not have.
    View().scrollSnap->onSelectionChangeEnd().Invoke(static_cast<int>(items->size()) + 3);
    EXPECT_TRUE(Model().Locked.Value());
    EXPECT_TRUE(View().screenBlocker()->activeSelf());
    EXPECT_EQ(Model().CurrentState.Value().selectedItemId, items->back()->ItemId());
    StepSeconds(0.5);  // the list moves to the last page and settles there
    EXPECT_EQ(View().scrollSnap->CurrentPage(), static_cast<int>(items->size()) - 1);
    EXPECT_FALSE(Model().Locked.Value());
    EXPECT_FALSE(View().screenBlocker()->activeSelf());

    View().scrollSnap->onSelectionChangeEnd().Invoke(-2);
    EXPECT_TRUE(View().screenBlocker()->activeSelf());
    EXPECT_EQ(Model().CurrentState.Value().selectedItemId, items->front()->ItemId());
    StepSeconds(0.5);
    EXPECT_FALSE(View().screenBlocker()->activeSelf());
}

TEST_F(ShopScreenTest, BrowsingReportsBrowseShopWithItsCategory) {
    Open();
    ShowTab(Category::Bow);
    ShowTab(Category::Arrow);
    ShowTab(Category::Coin);
    ShowTab(Category::Armor);
    StepSeconds(1);
    std::vector<std::string> categories;
    for (const auto& line : CloudEvents("Browse_Shop")) {
        const auto& params = line["params"];
        categories.push_back(params.contains("Category") ? params["Category"].get<std::string>()
                                                         : "-");
    }
    EXPECT_EQ(categories, (std::vector<std::string>{"Launcher", "Bullet", "-", "Armor"}));
}

TEST_F(ShopScreenTest, ClosingInTheFirstSessionBringsTheStartMenuBack) {
    const auto menu = Bindmere::Core::UIModule::Instance()->Get<StartMenuViewModel>();
    ASSERT_TRUE(menu);
    for (int i = 0; i < 30 && !menu->View()->IsOpened(); ++i) StepSeconds(0.5);
    ASSERT_TRUE(menu->View()->IsOpened()) << "the first cover stop opens the start menu";
    ASSERT_TRUE(GameManager::Instance()->firstSession);

    Tap(menu->View()->shopButton);
    StepSeconds(1);
    EXPECT_TRUE(View().IsOpened());
    EXPECT_FALSE(menu->View()->IsActive());

    Tap(View().topCloseButton);
    StepSeconds(1);
    EXPECT_FALSE(View().IsActive());
    EXPECT_TRUE(menu->View()->IsOpened());
    EXPECT_TRUE(View().gameCamera->activeSelf());
    EXPECT_FALSE(View().storeScene->activeSelf());
    EXPECT_FALSE(GameManager::Instance()->Paused.Value());
}

TEST_F(ShopScreenTest, UnlockingACoinPackWithVideosPaysItsCoins) {
    Open();
    ShowTab(Category::Coin);
    BrowseTo("tq-Coin-Pack-Large");  // two videos, 6000 coins
    const int before = Inventory().GetCoin();
    for (int watched = 1; watched <= 2; ++watched) {
        for (int i = 0; i < 20 && !View().unlockRewardButton->interactable(); ++i) StepSeconds(0.5);
        Tap(View().unlockRewardButton);
        for (int i = 0; i < 40 && Model().Locked.Value(); ++i) StepSeconds(0.5);
    }
    EXPECT_TRUE(Inventory().CheckInventory("tq-Coin-Pack-Large"));
    EXPECT_EQ(Inventory().GetCoin(), before + 6000);
    EXPECT_EQ(TopBarViewModel::FindModel()->Money.Value(), before + 6000);
}

TEST_F(ShopScreenTest, APageWithoutEntriesShowsNothingAndOffersNothing) {
    Managers::ShopManager::Instance()->coinItemList.clear();  // a catalogue without coin packs
    Open();
    ShowTab(Category::Coin);
    EXPECT_TRUE(Model().CurrentState.Value().items->empty());
    EXPECT_EQ(Model().CurrentState.Value().selectedItemId, "");
    EXPECT_EQ(ShownElements(), 0u);
    EXPECT_EQ(View().scrollSnap->pageCount(), 0);
    EXPECT_FALSE(View().buyButton->gameObject()->activeSelf());
    EXPECT_FALSE(View().unlockRewardButton->gameObject()->activeSelf());
    EXPECT_EQ(View().itemNameNewText->text(), "");
    View().scrollSnap->onSelectionChangeEnd().Invoke(0);  // reads no entry
    Model().UnlockItem();
    Model().UnlockItemWithAd();
    EXPECT_FALSE(Model().Locked.Value());
    StepSeconds(1);
    ShowTab(Category::Bow);  // and the next page shows again
    EXPECT_EQ(ShownElements(), PageSize());
}

TEST_F(ShopScreenTest, TheArmourPageFallsBackToItsFirstEntry) {
    // The saved armour names no entry of the page (its repair id is gone from it).
    auto& list = Managers::ShopManager::Instance()->armorItemList;
    list.erase(list.begin());
    PlayerData::SetSelectedArmor("tq-Armor-Missing");
    Open();
    ShowTab(Category::Bow);
    ShowTab(Category::Armor);
    EXPECT_EQ(Model().CurrentState.Value().selectedItemId, list.front()->ItemId());
    EXPECT_EQ(View().itemNameNewText->text(), list.front()->item->Title());
}

TEST_F(ShopScreenTest, TheDefeatPopupsShopBringsTheDefeatBackWhenItCloses) {
    const auto defeat = Bindmere::Core::UIModule::Instance()->Get<DefeatViewModel>();
    const auto menu = Bindmere::Core::UIModule::Instance()->Get<StartMenuViewModel>();
    ASSERT_TRUE(defeat && menu);
    for (int i = 0; i < 30 && !menu->View()->IsOpened(); ++i) StepSeconds(0.5);
    Tap(menu->View()->tapToPlayButton);  // the first session's start menu lets the level go
    StepSeconds(2);
    LevelManager::Instance()->CurrentLevel->LevelFail("Player_Died");
    for (int i = 0; i < 10 && !defeat->View()->IsOpened(); ++i) StepSeconds(0.5);
    ASSERT_TRUE(defeat->View()->IsOpened());
    Tap(defeat->View()->shopButton);
    StepSeconds(1);
    EXPECT_TRUE(View().IsOpened());
    EXPECT_FALSE(defeat->View()->IsActive()) << "the shop replaces the defeat popup";
    Tap(View().topCloseButton);
    StepSeconds(1);
    EXPECT_FALSE(View().IsActive());
    EXPECT_TRUE(defeat->View()->IsOpened());
}

}  // namespace
}  // namespace shop_screen_test
