/*
 * Drives two popups, each split into a view holding the widgets, a model holding the decisions and
 * a view model wiring one to the other. For the star popup, Bind attaches one handler per star, a
 * click reaches Rate, and a high enough rating starts the controller's store routine on the view
 * model. That routine waits twice, for the review information and for the dialog, and saves the
 * rated flag after both succeed. The hard-level popup keeps two caller-supplied actions until a
 * button picks one; its static due check stands apart and works on a saved level number.
 */
#include "game/flow/screens/RateUsViewModel.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/ScreenEvents.h"

namespace {
// Gives an empty reference when the UI module does not exist yet. The models call this once, in
// their constructors, so a model built before its view model is registered keeps an empty link and
// its methods must check it.
template <class TViewModel>
engine::Ref<TViewModel> Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<TViewModel>() : engine::Ref<TViewModel>();
}
void ShowText(const engine::Ref<engine::ui::Text>& text, bool show) {
    if (text) text->gameObject()->SetActive(show);
}
}  // namespace

// ---- rate us ----------------------------------------------------------------------------

void RateUsView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("closeButton", closeButton)
        .Field("beforeEvaluationText", beforeEvaluationText)
        .Field("afterEvaluationText", afterEvaluationText)
        .Field("stars", stars);
}

RateUsModel::RateUsModel() : viewModel(Registered<RateUsViewModel>()) {}

void RateUsModel::Close() {
    if (!viewModel) return;
    // The callback gets its own copy of the action, so it does not read the model again when the
    // popup has finished closing.
    auto action = CloseAction;
    viewModel->Close([action] {
        if (action) action();
    });
}

// Puts the question text back and hides the thanks text, undoing what Rate left behind in an
// earlier opening.
void RateUsViewModel::Bind() {
    auto& view = *View();
    Screens::Wire(view.closeButton, engine::Bind<void()>(&Model(), &RateUsModel::Close), true);
    ShowText(view.beforeEvaluationText, true);
    ShowText(view.afterEvaluationText, false);
    Stars(true);
}

void RateUsViewModel::Unbind() {
    Screens::Wire(View()->closeButton, engine::Bind<void()>(&Model(), &RateUsModel::Close), false);
    Stars(false);
}

// Star handlers are lambdas that cannot be rebuilt for removal, so they are kept in starHandlers_
// and the same delegate is handed to RemoveListener later.
void RateUsViewModel::Stars(bool add) {
    auto& stars = View()->stars;
    if (add) {
        starHandlers_.clear();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const int rating = static_cast<int>(i) + 1;
            auto self = engine::RefTo(this);
            // The handler is stored before the null check below, so handler i belongs to star i
            // even when a star is absent; removal pairs them by index.
            starHandlers_.emplace_back([self, rating] {
                if (self) self->Rate(rating);
            });
            if (!stars[i]) continue;
            // Stars start fully transparent; Rate makes the chosen ones opaque white.
            if (auto image = stars[i]->GetComponent<engine::ui::Image>())
                image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
            stars[i]->onClick().AddListener(starHandlers_.back());
        }
        return;
    }
    for (std::size_t i = 0; i < stars.size() && i < starHandlers_.size(); ++i)
        if (stars[i]) stars[i]->onClick().RemoveListener(starHandlers_[i]);
    starHandlers_.clear();
}

// A rating of 3 lights indexes 0 to 2. With the default threshold of 5 it starts no review flow,
// and the popup stays open.
void RateUsViewModel::Rate(int value) {
    auto& view = *View();
    ShowText(view.beforeEvaluationText, false);
    ShowText(view.afterEvaluationText, true);
    for (int i = 0; i < value && i < static_cast<int>(view.stars.size()); ++i)
        if (const auto& star = view.stars[static_cast<std::size_t>(i)])
            if (auto image = star->GetComponent<engine::ui::Image>())
                image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The routine is started before the close below, and a missing controller just skips the store
    // dialog.
    if (value >= Model().PassThreshold)
        if (const auto& controller = RateUsReviewController::Instance())
            StartRoutine(controller->TriggerNativeRateUsPopup());
    if (value == 5) Model().Close();
}

// ---- store review ---------------------------------------------------------------------

engine::Ref<RateUsReviewController>& RateUsReviewController::Instance() {
    // Hands out the slot itself rather than a copy, because Start assigns through it. The slot is
    // empty until a controller has started.
    struct State {
        engine::Ref<RateUsReviewController> instance;
    };
    return engine::ResetOnce::Static<State>().instance;
}

void RateUsReviewController::Start() {
    Instance() = engine::RefTo(this);
}

engine::Routine RateUsReviewController::TriggerNativeRateUsPopup() {
    // Either wait can outlast the component, so self is checked after each one before reviewInfo_
    // is touched; the launch itself uses the local result.
    auto self = engine::RefTo(this);
    const platform::ReviewInfoResult requested =
        co_await platform::StoreReview::RequestReviewFlow();
    if (requested.error != platform::ReviewErrorCode::NoError) {
        engine::LogError(engine::EnumToString(requested.error));
        co_return;
    }
    if (self) self->reviewInfo_ = requested.info;
    const platform::ReviewErrorCode launched =
        co_await platform::StoreReview::LaunchReviewFlow(requested.info);
    // Cleared ahead of the error check, so the stored information is dropped whether the dialog
    // succeeded or failed.
    if (self) self->reviewInfo_.reset();
    if (launched != platform::ReviewErrorCode::NoError) {
        engine::LogError(engine::EnumToString(launched));
        co_return;
    }
    PlayerData::SetRatedUs(true);
    engine::Preferences::Checkpoint();  // the player is not asked again
}

// ---- hard level -------------------------------------------------------------------------

void HardLevelView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("upgradeButton", upgradeButton)
        .Field("anywayButton", anywayButton)
        .Field("backgroundButton", backgroundButton);
}

HardLevelModel::HardLevelModel() : viewModel(Registered<HardLevelViewModel>()) {}

// Both actions are in place before the popup opens, so a button click finds the current pair; the
// next call replaces them.
void HardLevelModel::OpenPanel(Action popupAction, Action anywayAction) {
    hardLevelPopupAction = std::move(popupAction);
    playAnywayAction = std::move(anywayAction);
    if (viewModel) viewModel->Open({});
}

// Runs its action before the close begins, while PlayAnyway begins the close first and then runs
// its own. Keep that difference in mind when an action depends on the popup's state.
void HardLevelModel::GoToUpgrade() {
    if (hardLevelPopupAction) hardLevelPopupAction();
    if (viewModel) viewModel->Close({});
    if (bottomMenu) bottomMenu->SetAnchoredPosition({0.0f, 0.0f});
}

void HardLevelModel::PlayAnyway() {
    if (bottomMenu) bottomMenu->SetAnchoredPosition({0.0f, 0.0f});
    if (viewModel) viewModel->Close({});
    if (playAnywayAction) playAnywayAction();
}

// Removal passes a freshly built delegate, so it relies on one bound to the same model and method
// matching the one added.
void HardLevelViewModel::Buttons(bool add) {
    auto& view = *View();
    auto& model = Model();
    Screens::Wire(view.upgradeButton, engine::Bind<void()>(&model, &HardLevelModel::GoToUpgrade),
                  add);
    Screens::Wire(view.anywayButton, engine::Bind<void()>(&model, &HardLevelModel::PlayAnyway),
                  add);
}

// Due again once at least five levels have passed since the saved one. With nothing saved, level 4
// gives 0 >= 0 and no warning, level 5 gives 0 >= 1 and warns; 5 is then saved, so the next is due
// at 10. Without an upgrade nothing is saved, so the warning is not used up.
bool HardLevelViewModel::TakeWarningDue(int lastPlayedLevel, bool upgradeAvailable) {
    if (!upgradeAvailable) return false;
    if (engine::Preferences::GetInt(HardLevelIndexKey, 0) >= lastPlayedLevel - 4) return false;
    engine::Preferences::SetInt(HardLevelIndexKey, lastPlayedLevel);
    return true;
}
