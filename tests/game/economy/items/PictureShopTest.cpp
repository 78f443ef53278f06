// The picture shop panel as a player meets it: a purchase saves the new
// total at once and counts the shown total down by 5 a frame to exactly
// that total; what can be bought follows the saved total, so a second
// purchase the saved total does not cover is refused while the count-down
// still shows more; using a picture takes the in-use flag from the others.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/economy/items/NewShopManager.h"
#include "game/flow/screens/ScreensTest.h"

namespace screens_test {
namespace {

using engine::Preferences;

// Fixture that assembles the panel by hand. Index i ties picture, buy button, use button and price
// text together, so the four lists must grow in step.
class PictureShopTest : public ScreensTest {
protected:
    /// A panel of pictures priced `prices`, saved total `total`.
    void Build(const std::vector<std::string>& prices, int total) {
        // Written before the component exists, so the panel starts on this case's total and not on
        // one left by an earlier Build.
        Preferences::SetInt("totalCoinKey", total);
        auto panel = Node("Picture shop");
        shop = panel->AddComponent<NewShopManager>();
        shop->mainCustomImage = MakeImage("Main picture", panel);
        shop->totalCoin = MakeText("Total", panel);
        for (std::size_t i = 0; i < prices.size(); ++i) {
            const std::string n = std::to_string(i);
            auto picture = MakeImage("Picture " + n, panel);
            // Each picture gets a sprite object of its own; with a shared or null sprite the check
            // that the main picture took over picture 1 would pass for the wrong one.
            picture->SetSprite(std::make_shared<engine::ui::Sprite>());
            shop->customImages.push_back(picture);
            shop->buyButtons.push_back(MakeButton("Buy " + n, panel));
            shop->useButtons.push_back(MakeButton("Use " + n, panel));
            auto price = MakeText("Price " + n, shop->buyButtons.back()->gameObject());
            price->SetText(prices[i]);
            shop->priceTexts.push_back(price);
        }
        // The lists are complete before this frame runs. Tests read the texts and buttons straight
        // after Build and rely on it.
        Step();
    }
    [[nodiscard]] std::string Shown() const { return shop->totalCoin->text(); }
    [[nodiscard]] static int Saved() { return Preferences::GetInt("totalCoinKey"); }
    [[nodiscard]] bool CanBuy(int i) const {
        // Both states count: a bought picture hides its button, and a visible button may still be
        // greyed out.
        const auto& button = shop->buyButtons[static_cast<std::size_t>(i)];
        return button->gameObject()->activeSelf() && button->interactable();
    }
    void Press(const engine::Ref<engine::ui::Button>& button) {
        // Invoking onClick directly does not consult the button's state, so it is checked here
        // first. A failed ASSERT returns from Press only: the click is not sent, but the calling
        // test goes on.
        ASSERT_TRUE(button->gameObject()->activeSelf() && button->interactable())
            << button->gameObject()->name();
        button->onClick().Invoke();
    }

    engine::Ref<NewShopManager> shop;
};

TEST_F(PictureShopTest, AFreshProfileShowsNoCoinsAndOnlyFreePicturesCanBeBought) {
    Build({"0", "100", "abc"}, 0);
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(CanBuy(0));
    EXPECT_FALSE(CanBuy(1));
    EXPECT_FALSE(CanBuy(2)) << "a price text that is no number is not for sale";
    EXPECT_TRUE(logs.Contains("Picture shop: price 2 (\"abc\") is not a price; not for sale."));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences::GetInt("buttonKey_1", -1), 0) << "the start saves the flags";
}

TEST_F(PictureShopTest, APurchaseSavesTheTotalAtOnceAndCountsTheShownTotalDownByFive) {
    Build({"0", "100", "250"}, 300);
    EXPECT_EQ(Shown(), "300");
    Press(shop->buyButtons[1]);
    EXPECT_EQ(Saved(), 200) << "saved at once";
    EXPECT_EQ(Preferences::GetInt("buttonKey_1"), 1);
    EXPECT_EQ(Preferences::GetInt("imageKey"), 1);
    EXPECT_EQ(shop->mainCustomImage->sprite(), shop->customImages[1]->sprite());
    std::vector<std::string> shown;
    // The price of 100 takes 100 / 5 = 20 frames, so index 19 is the first to show 200. The five
    // extra frames show that the count does not run past it.
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown.front(), "295");
    EXPECT_EQ(shown[19], "200") << "twenty frames of 5";
    EXPECT_EQ(shown.back(), "200") << "it stops on the new total";
    EXPECT_FALSE(shop->CountingDown());
    Step();
    EXPECT_FALSE(shop->buyButtons[1]->gameObject()->activeSelf()) << "bought: the buy button hides";
    EXPECT_TRUE(shop->useButtons[1]->gameObject()->activeSelf());
    EXPECT_FALSE(shop->useButtons[1]->interactable()) << "it is in use";
}

TEST_F(PictureShopTest, ASecondPurchaseDuringTheCountDownFollowsTheSavedTotal) {
    struct Case {
        std::string secondPrice;
        bool covered;
        int savedAfter;
    };
    // The first purchase always costs 100. From 300 it leaves 200, which refuses 250 and covers
    // 150 with 50 left. From 303 it leaves 203, the exact price, so the boundary case ends on 0.
    for (const Case& c : {Case{"250", false, 200}, Case{"150", true, 50}, Case{"203", true, 0}}) {
        SCOPED_TRACE(c.secondPrice);
        Build({"100", c.secondPrice}, c.secondPrice == "203" ? 303 : 300);
        Press(shop->buyButtons[0]);
        // Three frames take off 15, so 285 or 288 is shown, still above every second price in the
        // table.
        Step(3);
        ASSERT_TRUE(shop->CountingDown());
        ASSERT_GT(std::stoi(Shown()), std::stoi(c.secondPrice))
            << "the shown total would still cover it";
        EXPECT_EQ(CanBuy(1), c.covered);
        // Called directly because Press would fail on a button that is not interactable; the
        // refusal has to come from buy itself.
        shop->buy(1);
        EXPECT_EQ(Saved(), c.savedAfter);
        EXPECT_GE(Saved(), 0) << "the total never goes below 0";
        // A hundred frames cover 500, more than any total here. In the 303 case the distance is no
        // multiple of 5, so the last step must be shortened to end on 0.
        Step(100);
        EXPECT_EQ(Shown(), std::to_string(c.savedAfter)) << "the count-down ends on the total";
        EXPECT_EQ(Preferences::GetInt("buttonKey_1"), c.covered ? 1 : 0);
        // The cases share one fixture, so the panel and its saved keys go before the next Build; a
        // flag such as buttonKey_1 would otherwise carry over.
        engine::Destroy(shop->gameObject());
        Step();
        Preferences::DeleteAll();
    }
}

TEST_F(PictureShopTest, UsingAPictureTakesTheInUseFlagFromTheOthers) {
    Build({"0", "0", "50"}, 100);
    Press(shop->buyButtons[0]);
    Step();
    // Buying also puts a picture in use, so this purchase already moves the flag from picture 0 to
    // picture 2 before any use button is pressed.
    Press(shop->buyButtons[2]);
    Step();
    EXPECT_EQ(Preferences::GetInt("useKey_0"), 0);
    EXPECT_EQ(Preferences::GetInt("useKey_2"), 1);
    // Press demands an interactable button, so this also proves that picture 0 became usable again
    // once picture 2 took the flag.
    Press(shop->useButtons[0]);
    Step();
    EXPECT_EQ(Preferences::GetInt("useKey_2"), 0);
    EXPECT_EQ(Preferences::GetInt("useKey_0"), 1);
    EXPECT_EQ(Preferences::GetInt("imageKey"), 0);
    EXPECT_TRUE(shop->useButtons[2]->interactable()) << "picture 2 can be used again";
    EXPECT_FALSE(shop->useButtons[0]->interactable());
    EXPECT_EQ(Preferences::GetInt("useKey_1"), 0) << "never bought, never in use";
}

}  // namespace
}  // namespace screens_test
