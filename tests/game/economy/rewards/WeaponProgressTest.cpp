// The weapon-unlock progress and its popup: the percentage toward the next
// weapon across wins, the span guard, the eased text rounding up, the offer
// at 100 % with "Lose it" after the new-weapon animation, the claim button's
// pulse following the video state, and a watched video unlocking the weapon.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/localisation/Linguara.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/economy/rewards/LootboxItemViewModel.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/LocalizationManager.h"

namespace screens_test {
namespace {

using Weapon = WeaponUpgradeManager::Weapon;

// The name doubles as the save key, so weapons in one test need different names to keep their
// saved state apart. Level row 0 alone is filled, which is enough here because these tests unlock
// weapons but do not upgrade them.
Weapon MakeWeapon(const std::string& name, int level) {
    auto settings = std::make_shared<Models::WeaponSettings>();
    settings->SaveKey = name;
    settings->LevelDamages.Set(0, {10, 2.0f, 5, 0, 0});
    auto weapon = std::make_shared<Models::WeaponData>();
    weapon->Name = name;
    weapon->Type = Enumerations::CoverWeapon::Sniper;
    weapon->AvailableMinLevel = level;
    weapon->WeaponUpgradeSetting = settings;
    return weapon;
}

class WeaponProgressTest : public ScreensTest {
protected:
    // The widgets are assigned to the view before InitializeScreens runs, so that initialization
    // finds them in place. A widget that the popup comes to use has to be created here too, ahead
    // of that call.
    void SetUp() override {
        ScreensTest::SetUp();
        auto table = std::make_shared<platform::localisation::StringTable>();
        table->shared = {{"Lose it", 1}, {"Continue", 2}};
        // The texts are filed under whichever language code is active, so the lookups work on a
        // machine set to another language. The ids 1 and 2 tie each shared key to its text.
        table->languages = {{QuorvaleGames::Localization::Linguara::ActiveLanguageCode(),
                             {{1, "Lose it"}, {2, "Continue"}}}};
        Node("Texts")->AddComponent<LocalizationManager>()->mtable = table;
        popup = AddScreen<LootboxItemViewModel, LootboxItemView>("WeaponProgress");
        auto& view = *popup->View();
        const auto content = view.contentRoot();
        view.weaponImage = MakeImage("Weapon", content);
        view.weaponBackgroundImage = MakeImage("Behind", content);
        view.newWeaponText = MakeText("New", content);
        view.nextUnlockText = MakeText("Next", content);
        view.progressText = MakeText("Progress", content);
        view.weaponName = MakeText("Name", content);
        view.claimButton = MakeButton("Claim", content);
        view.continueButton = MakeButton("Continue", content);
        // The label is a child of the continue button, so it disappears with the button when that
        // is hidden.
        view.continueButtonText = MakeText("Label", view.continueButton->gameObject());
        InitializeScreens();
        (void)GameManager::Instance();
    }
    /// The weapon manager with `list`, as the scene would make it.
    void Weapons(std::vector<Weapon> list) {
        auto holder = engine::GameObject::Create("Weapons");
        // The holder is inactive while the component is added, so the manager does not wake before
        // its default and its list are set. Activating it afterwards lets it wake with both in
        // place.
        holder->SetActive(false);
        auto weapons = holder->AddComponent<WeaponUpgradeManager>();
        // The front is copied before the list is moved away on the next line; in the other order
        // it would read a moved-from vector. The list must hold at least one weapon, since front()
        // on an empty vector is undefined.
        weapons->DefaultSniper = list.front();
        weapons->AllWeapons = std::move(list);
        holder->SetActive(true);
        Step();
    }
    static LootboxItemManager& Progress() { return *LootboxItemManager::Instance(); }
    /// A level loaded, then won with `played` levels completed, then the victory's continue.
    void Win(int played) {
        // The view is reset before the new level is stored, so the progress is worked out afresh
        // for that level and not carried over from the previous win.
        Progress().ResetView();
        PlayerData::SetLastPlayedLevel(played);
        // A failed assertion here leaves this helper but not the test that called it, so the
        // checks after the call still run and may fail as well.
        ASSERT_FALSE(Progress().IsRewardsFinished());
        popup->Model().InitializeAdStateTracking();
        popup->Open({});
        Progress().CalculateProgress();
    }
    void EaseOut() {
        // The limit of 600 steps keeps an easing that never finishes from hanging the run; the
        // caller's own checks then show the unfinished state.
        for (int i = 0; i < 600 && popup->IsUpdating(); ++i) Step();
    }
    [[nodiscard]] LootboxItemView& View() const { return *popup->View(); }
    // This reads the widget's own active flag, so a hidden parent does not make the result false.
    static bool Shown(const engine::Component& widget) { return widget.gameObject()->activeSelf(); }

    engine::Ref<LootboxItemViewModel> popup;
};

TEST(WeaponProgressSpan, TheShareOfTheWayIsTruncatedAndAnEmptySpanIsReached) {
    struct Case {
        int played, last, next, percent;
    };
    // Two of three levels give 66.67, cut to 66. From 3 to 8 with 5 played, 2 of 5 levels are
    // done, which is 40. The spans 4..4 and 0..0 have no length and would divide by zero, so they
    // count as fully reached.
    for (const auto& c : std::vector<Case>{{1, 0, 3, 33},
                                           {2, 0, 3, 66},
                                           {3, 0, 3, 100},
                                           {5, 3, 8, 40},
                                           {8, 3, 8, 100},
                                           {1, 0, 1, 100},
                                           {4, 4, 4, 100},
                                           {0, 0, 0, 100}})
        EXPECT_EQ(LootboxItemManager::PercentOfSpan(c.played, c.last, c.next), c.percent)
            << c.played << " of " << c.last << ".." << c.next;
}

TEST_F(WeaponProgressTest, WinsTowardWeaponsAtZeroThreeAndEightGiveAThirdEachThenTheOffer) {
    const auto first = MakeWeapon("First", 0);
    const auto third = MakeWeapon("Third", 3);
    const auto eighth = MakeWeapon("Eighth", 8);
    // The list is deliberately out of level order, so the offer must be picked by minimum level.
    // Taking the next list entry would offer the weapon of level 8 first.
    Weapons({first, eighth, third});
    std::vector<int> seen;
    for (int played = 1; played <= 3; ++played) {
        Win(played);
        seen.push_back(Progress().Progress());
        EXPECT_EQ(popup->Model().rewardWeapon, third) << played;
        EaseOut();
        // The popup is closed and stepped once before the next win, so each round opens it anew
        // and does not continue the earlier showing.
        popup->ClosePanel();
        Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{33, 66, 100}));
    // Level 4 is skipped. The share depends on the levels completed and not on how often the popup
    // was shown: (5 - 3) / (8 - 3) is 40 %.
    Win(5);
    EXPECT_EQ(Progress().Progress(), 40) << "base 3, next 8";
    EXPECT_EQ(popup->Model().rewardWeapon, eighth);
    // Win() cannot be used here, because it asserts that rewards are still left. Its first steps
    // are repeated by hand instead.
    Progress().ResetView();
    PlayerData::SetLastPlayedLevel(9);
    EXPECT_TRUE(Progress().IsRewardsFinished()) << "every weapon's level passed";
}

TEST_F(WeaponProgressTest, AWeaponAtLevelOneGivesTheWholeWayAtTheFirstWin) {
    const auto first = MakeWeapon("First", 0);
    const auto next = MakeWeapon("Next", 1);
    Weapons({first, next});
    // The span runs from 0 to 1, so a single win covers all of it and the offer comes at once,
    // with no partial percentage before it.
    Win(1);
    EXPECT_EQ(Progress().Progress(), 100);
    EXPECT_EQ(popup->Model().rewardWeapon, next);
    EXPECT_EQ(View().weaponName->text(), "Next");
}

TEST_F(WeaponProgressTest, TheShownPercentageEasesUpRoundedUpAndFillsThePicture) {
    Weapons({MakeWeapon("First", 0), MakeWeapon("Third", 3)});
    Win(1);
    Step();
    // After one step the shown value has moved from 0 toward 33 by 2.5 times the frame time. With
    // a frame of 0.02 s that is 0.05 * 33 = 1.65, shown as "2%". The expected text is computed
    // from the real frame time, so it holds at other frame rates.
    const float first = std::clamp(2.5f * engine::Time::deltaTime(), 0.0f, 1.0f) * 33.0f;
    EXPECT_EQ(View().progressText->text(),
              std::to_string(static_cast<int>(std::ceil(first))) + "%");
    EaseOut();
    EXPECT_FALSE(popup->IsUpdating());
    EXPECT_EQ(View().progressText->text(), "33%");
    EXPECT_FLOAT_EQ(View().weaponImage->fillAmount(), 0.33f);
    EXPECT_FALSE(Shown(*View().claimButton));
    EXPECT_TRUE(Shown(*View().continueButton));
    EXPECT_EQ(View().continueButtonText->text(), "Continue");
    EXPECT_EQ(popup->CurrentProgress(), 33);
}

TEST_F(WeaponProgressTest, AtTheWholeWayWithNoVideoTheOfferWaitsAndContinueReadsLoseIt) {
    Weapons({MakeWeapon("First", 0), MakeWeapon("Next", 1)});
    ASSERT_FALSE(Screens::RewardedVideoLoaded());
    Win(1);
    EXPECT_TRUE(Shown(*View().claimButton));
    EXPECT_FALSE(View().claimButton->IsInteractable()) << "no video loaded";
    EXPECT_FALSE(Shown(*View().continueButton));
    EaseOut();
    EXPECT_EQ(popup->CurrentProgress(), 100);
    EXPECT_TRUE(Shown(*View().newWeaponText));
    EXPECT_FALSE(Shown(*View().progressText));
    // The times add up from the end of the easing: at 0.3 s the text is enlarged and continue is
    // still hidden, and at 1.2 s the text is back at its size and continue is shown.
    StepSeconds(0.3);
    EXPECT_GT(View().newWeaponText->transform().localScale().x, 1.1f) << "the punch";
    EXPECT_FALSE(Shown(*View().continueButton));
    StepSeconds(0.9);
    EXPECT_TRUE(Shown(*View().continueButton)) << "0.5 s after the punch";
    EXPECT_FLOAT_EQ(View().newWeaponText->transform().localScale().x, 1.0f);
    EXPECT_EQ(View().continueButtonText->text(), "Lose it");

    // The next showing starts again from 0.
    popup->ClosePanel();
    Step();
    EXPECT_EQ(popup->CurrentProgress(), 0);
}

TEST_F(WeaponProgressTest, TheClaimButtonPulsesOnlyWhileAVideoIsLoaded) {
    Weapons({MakeWeapon("First", 0), MakeWeapon("Next", 1)});
    // The popup opens before a video is loaded, so the button has to follow the change while it is
    // already on screen.
    Win(1);
    auto& claim = *View().claimButton;
    EXPECT_FALSE(claim.IsInteractable());
    LoadVideo();
    EXPECT_TRUE(claim.IsInteractable()) << "the wrapper's loaded event";
    // The samples fall at 0.25, 0.5 and 1.0 s. The scale is on its way up, then at its peak of
    // 1.2, then back at 1.0, so one pulse lasts a second.
    StepSeconds(0.25);
    const float mid = claim.transform().localScale().x;
    EXPECT_GT(mid, 1.05f);
    StepSeconds(0.25);
    EXPECT_NEAR(claim.transform().localScale().x, 1.2f, 0.02f);
    StepSeconds(0.5);
    EXPECT_NEAR(claim.transform().localScale().x, 1.0f, 0.02f) << "and back";
    // The state is switched off directly in the model. The scale must be 1.0 at once, before a
    // further step, and the later check shows that no running pulse moves it again.
    popup->Model().CanWatchAd.SetValue(false);
    EXPECT_FLOAT_EQ(claim.transform().localScale().x, 1.0f);
    EXPECT_FALSE(claim.IsInteractable());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(claim.transform().localScale().x, 1.0f) << "the pulse stopped";
}

TEST_F(WeaponProgressTest, AWatchedVideoUnlocksTheOfferedWeaponAndClosesThePopup) {
    const auto next = MakeWeapon("Next", 1);
    Weapons({MakeWeapon("First", 0), next});
    // Here the video is loaded before the popup opens, so no loaded event arrives afterwards. The
    // tracking started in Win() has to pick up the state that already holds.
    LoadVideo();
    Win(1);
    ASSERT_TRUE(View().claimButton->IsInteractable());
    View().claimButton->Press();
    ASSERT_EQ(VideoShows(), 1U);
    EXPECT_EQ(service->rewarded->shows.back(),
              std::optional<std::string>("UnlockWeapon-Lootbox-Next"));
    EXPECT_FALSE(View().claimButton->IsInteractable()) << "no second request meanwhile";
    WatchVideo(false);
    EXPECT_FALSE(next->IsPurchased());
    EXPECT_TRUE(popup->View()->IsActive()) << "an aborted video leaves the popup open";
    // Another video is loaded before the second press, which also shows that an aborted attempt
    // does not block a new one.
    LoadVideo();
    View().claimButton->Press();
    WatchVideo(true);
    EXPECT_TRUE(next->IsPurchased());
    Step();
    EXPECT_FALSE(popup->View()->IsActive());
}

}  // namespace
}  // namespace screens_test
