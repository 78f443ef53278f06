#pragma once
// The victory popup's view and view model. The view holds the widgets; the
// view model binds them to the shared VictoryModel when the popup opens: ten
// count-up counters, the totals, the loot-box fill, the X2 or multiplier-bar
// choice by odd or even completed-level count, the pulsing multiply button,
// and the Continue button shown 1.75 s (real time) after the opening or
// after an interstitial closes. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "foundation/utilities/NumberAnimator.h"
#include "game/economy/rewards/GamblingController.h"
#include "game/flow/screens/VictoryModel.h"

class VictoryView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Text> earnedMoneyIndicator;
    engine::Ref<engine::ui::Text> headMoneyIndicator;
    engine::Ref<engine::ui::Text> oneShotTwoKillIndicator;
    engine::Ref<engine::ui::Text> exMoneyIndicator;
    engine::Ref<engine::ui::Text> eMoneyIndicator;
    engine::Ref<engine::ui::Text> eGoldIndicator;
    engine::Ref<engine::ui::Text> eWeaponPartIndicator;
    engine::Ref<engine::ui::Text> eFighterBadgeIndicator;
    engine::Ref<engine::ui::Text> ePlasterIndicator;
    engine::Ref<engine::ui::Text> completeIndicator;
    engine::Ref<engine::ui::Image> lootBoxImage;
    engine::Ref<engine::ui::Text> lootBoxText;
    engine::Ref<engine::ui::Text> bestDistance;
    engine::Ref<engine::ui::Text> goldIndicator;
    engine::Ref<engine::ui::Text> mMoneyIndicator;
    engine::Ref<engine::ui::Text> ticketCountIndicator;
    engine::Ref<engine::ui::Text> headShotCount;
    engine::Ref<engine::ui::Text> totalKillCount;
    engine::Ref<engine::ui::Button> multiplyRewardAdButton;
    engine::Ref<engine::GameObject> multiplyRewardAdButtonContainer;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::ui::Button> mapButton;
    engine::Ref<engine::ui::Button> crossPromoLargeCloseButton;
    engine::Ref<engine::GameObject> crossPromoLargePopup;
    engine::Ref<engine::GameObject> lootBoxRoot;
    engine::Ref<engine::ui::RectTransform> topPanel;
    engine::Ref<engine::ui::Text> claimCount;
    engine::Ref<GamblingController> gambling;
    bool showGampling = true;
};

class VictoryViewModel : public Bindmere::Core::ViewModel<VictoryView, VictoryModel> {
public:
    /// The registered victory screen, or none.
    [[nodiscard]] static engine::Ref<VictoryViewModel> Registered();
    /// A head hit and an enemy death of the level, counted on the registered
    /// popup (nothing without one).
    static void CountHeadShot();
    static void CountDeath();

    void Bind() override;
    void Unbind() override;
    /// A popup still open when the scene goes lets go of the shared tally.
    void OnDestroy() override;

    /// The seconds before Continue shows.
    [[nodiscard]] float continueButtonDelay() const { return 1.75f; }

    // ---- handlers ----
    void OnCanWatchAdInitializedOrChanged(bool initial, bool value);
    void OnSpinRewardChanged(float value);
    void BeforeIntersButton();
    void AfterIntersButton(bool flag);
    void GamblingSystemController();
    void InitializeContinueButtonState();
    /// Runs `action` after `delay` real seconds on this screen's object.
    void StartDelay(float delay, std::function<void()> action);

    void Describe(engine::Describer& d) override;

    int HeadShotCount = 0;
    int TotalDeadCount = 0;
    /// The continue-reveal routine, stopped by an interstitial.
    engine::RoutineHandle _coruntine;

private:
    struct Counter {
        Utilities::Subject<int>* value;
        std::shared_ptr<NumberAnimator> animator;
        Utilities::Subject<int>::SubscriptionCallback handler;
    };
    void BindCounters();
    void UnbindCounters();
    void RevealContinue();
    void ShowLootBoxProgress();
    engine::Routine RevealContinueAfter(float seconds, bool unsubscribeAfter);

    std::vector<Counter> counters_;
    bool bound_ = false;
};
