#pragma once
// The rate-us popup after certain wins, the store-review driver and the
// hard-level warning. The rate-us popup asks for a star rating; a rating at
// or above PassThreshold runs the store's in-app review flow, and a flow that
// ends without error is remembered (PlayerData::RatedUs) so the popup never
// comes again. Five stars close the popup at once; a lower rating leaves it
// open until its close button. The hard-level popup warns, on the map's Play,
// that upgrades are available: go to them or play anyway. The rate-us popup
// pauses the game; the hard-level popup does not. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"
#include "platform/review/StoreReview.h"

class RateUsView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Text> beforeEvaluationText;
    engine::Ref<engine::ui::Text> afterEvaluationText;
    /// Star i gives the rating i + 1.
    std::vector<engine::Ref<engine::ui::Button>> stars;
};

class RateUsViewModel;

class RateUsModel {
public:
    RateUsModel();

    /// Closes the popup; CloseAction runs once it has closed.
    void Close();

    int PassThreshold = 5;
    std::function<void()> CloseAction;

private:
    Screens::ViewModelLink<RateUsViewModel> viewModel;
};

class RateUsViewModel : public Bindmere::Core::ViewModel<RateUsView, RateUsModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    /// Lights stars 1..value; at the threshold the review flow starts, at 5 the popup closes.
    void Rate(int value);

private:
    void Stars(bool add);
    std::vector<engine::Delegate<void()>> starHandlers_;
};

/// Runs the store review flow; one component on the game scene.
class RateUsReviewController : public engine::Component {
public:
    [[nodiscard]] static engine::Ref<RateUsReviewController>& Instance();

    /// The review flow as a routine (the rate-us view model runs it on itself):
    /// review information, then the dialog; an error at either step logs the
    /// code's name and leaves RatedUs unset, an error-free end sets it.
    engine::Routine TriggerNativeRateUsPopup();

    void Start() override;

private:
    std::shared_ptr<const platform::ReviewInfo> reviewInfo_;
};

class HardLevelView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::ui::Button> anywayButton;
    engine::Ref<engine::ui::Button> backgroundButton;
};

class HardLevelViewModel;

class HardLevelModel {
public:
    using Action = std::function<void()>;

    HardLevelModel();

    /// Keeps both actions and opens the popup.
    void OpenPanel(Action hardLevelPopupAction, Action playAnywayAction);
    void GoToUpgrade();
    void PlayAnyway();

    Action hardLevelPopupAction;
    Action playAnywayAction;
    /// Put back at (0, 0) when the popup is left (the bottom menu moves itself off screen).
    engine::Ref<engine::ui::RectTransform> bottomMenu;

private:
    Screens::ViewModelLink<HardLevelViewModel> viewModel;
};

class HardLevelViewModel : public Bindmere::Core::ViewModel<HardLevelView, HardLevelModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override { Buttons(true); }
    void Unbind() override { Buttons(false); }

    /// The saved level count at which the warning was last shown.
    static constexpr const char* HardLevelIndexKey = "HardLevelIndex";
    /// Whether the warning is due on Play at `lastPlayedLevel` completed
    /// levels with an upgrade available; when it is, records the level.
    [[nodiscard]] static bool TakeWarningDue(int lastPlayedLevel, bool upgradeAvailable);

private:
    void Buttons(bool add);
};
