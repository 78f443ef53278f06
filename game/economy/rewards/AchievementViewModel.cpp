/*
 * Opens, fills and closes the achievements screen. Bind wires the close button, has the model
 * build the boxes and then fits the list to the width; Unbind takes the button's handler off
 * again. The model reaches the widgets through its link to the registered view model, so its
 * methods check for a missing view first. InitializeAchievementBoxes also serves the manager after
 * a collection, which is why it begins by clearing the old boxes.
 */
#include "game/economy/rewards/AchievementViewModel.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"

// ---- view ---------------------------------------------------------------------------------

void AchievementView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("layoutGroup", layoutGroup)
        .Field("achievementBoxTemplate", achievementBoxTemplate)
        .Field("closeButton", closeButton);
}

// ---- model --------------------------------------------------------------------------------

AchievementModel::AchievementModel() : viewModel(AchievementViewModel::Registered()) {}

AchievementView* AchievementModel::View() const {
    const auto screen = viewModel.Get();
    return screen ? screen->View().get() : nullptr;
}

void AchievementModel::ClearAchievementBoxes() {
    // Destroyed at once rather than later, so the old boxes no longer count as siblings when the
    // new ones are ordered.
    for (const auto& box : boxes)
        if (box) engine::DestroyImmediate(box);
    boxes.clear();
}

void AchievementModel::InitializeAchievementBoxes() {
    ClearAchievementBoxes();
    auto* view = View();
    const auto& manager = AchievementManager::Instance();
    // The old boxes are already gone here, so a missing piece leaves an empty list.
    if (!view || !manager || !view->layoutGroup || !view->achievementBoxTemplate) return;
    // Iterates the live records, because InitializeBox stores each box in its record and Sort
    // finds it there.
    for (auto& entry : manager->Load().Entries()) InitializeBox(entry.value);
    (void)manager->Sort();
    SetScrollRect(static_cast<int>(boxes.size()));
}

// Expects the caller to have checked the view, the layout group and the template.
void AchievementModel::InitializeBox(Achievement& achievement) {
    auto* view = View();
    const auto copy = engine::Instantiate(view->achievementBoxTemplate->gameObject(),
                                          &view->layoutGroup->transform());
    const auto box = copy->GetComponent<AchievementBox>();
    // The template is kept inactive, and so is a fresh copy of it.
    copy->SetActive(true);
    boxes.push_back(copy);
    achievement.box = copy;
    // Handed over before the box's first frame, when Start fills the widgets from it.
    if (box) box->achievement = achievement;
}

void AchievementModel::SetScrollRect(int count) {
    auto* view = View();
    if (!view || !view->layoutGroup) return;
    const auto rect = view->layoutGroup->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const auto& grid = *view->layoutGroup;
    // One box per row, with gaps only between boxes: three cells of 100 with a spacing of 10 need
    // 320. The check on count keeps an empty list from getting a negative height.
    const float height = count > 0 ? grid.cellSize.y * count + grid.spacing.y * (count - 1) : 0.0f;
    rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

void AchievementModel::SetResponsive() {
    auto* view = View();
    if (!view || !view->layoutGroup) return;
    const auto rect = view->layoutGroup->GetComponent<engine::ui::RectTransform>();
    const auto parent = rect ? rect->parentRect() : engine::Ref<engine::ui::RectTransform>();
    const float width = rect ? rect->rect().width : 0.0f;
    // A width of 0 would make the ratio below meaningless, so the scale is left alone.
    if (!parent || width <= 0.0f) return;
    const float ratio = parent->rect().width / width;
    // Never enlarges: a parent of 800 around a list of 1000 gives 0.8, a parent of 1200 gives 1.
    const float scale = ratio < 1.0f ? ratio : 1.0f;
    rect->transform().SetLocalScale({scale, scale, scale});
}

// ---- screen slots ---------------------------------------------------------------------------

engine::Ref<AchievementViewModel> AchievementViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<AchievementViewModel>() : engine::Ref<AchievementViewModel>();
}

void AchievementViewModel::Bind() {
    Screens::Wire(View()->closeButton, CloseHandler(), true);
    auto& model = Model();
    model.InitializeAchievementBoxes();
    model.SetResponsive();
}

void AchievementViewModel::Unbind() {
    // Must name the same button and handler as Bind, or the handler would stay on and add up over
    // openings.
    Screens::Wire(View()->closeButton, CloseHandler(), false);
}
