#include "game/economy/rewards/StoreViewModel.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/rewards/StoreManager.h"

// ---- view -------------------------------------------------------------------------------------

void Store_View::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("closeButton", closeButton)
        .Field("layoutGroup", layoutGroup)
        .Field("storeBoxTemplate", storeBoxTemplate)
        .Field("DailyDealsTimer", DailyDealsTimer);
}

void Store_View::ScrollContentTo(float y) {
    if (!layoutGroup) return;
    const engine::Vector2 at = layoutGroup->anchoredPosition();
    if (!restingY_) restingY_ = at.y;
    const auto area = layoutGroup->parentRect();
    const float areaHeight = area ? area->rect().height : 0.0f;
    const float range = std::max(0.0f, ContentExtent() - areaHeight);
    layoutGroup->SetAnchoredPosition({at.x, std::clamp(y, *restingY_, *restingY_ + range)});
}

float Store_View::ContentExtent() const {
    const auto& content = layoutGroup->transform();
    const float top = layoutGroup->rect().yMax();
    float lowest = top;
    for (int i = 0; i < content.childCount(); ++i) {
        auto& child = content.GetChild(i);
        if (!child.gameObject()->activeSelf()) continue;
        const auto box = child.gameObject()->GetComponent<engine::ui::RectTransform>();
        if (box) lowest = std::min(lowest, child.localPosition().y + box->rect().yMin());
    }
    return top - lowest;
}

// ---- model ------------------------------------------------------------------------------------

StoreModel::StoreModel() : viewModel(StoreViewModel::Registered()) {
    if (viewModel) view = engine::WeakHandle<Store_View>(viewModel->View());
}

void StoreModel::InitializePanel() {
    if (_isInitialized) return;
    _isInitialized = true;
    InitializeStoreBoxes();
}

void StoreModel::InitializeStoreBoxes() {
    const auto& store = StoreManager::Instance();
    const auto shown = view.Lock();
    if (!store || store->GetDailyDealList().empty() || !shown || !shown->storeBoxTemplate) return;
    auto* parent = shown->layoutGroup ? &shown->layoutGroup->transform() : nullptr;
    DailyDealsBox = engine::Instantiate(shown->storeBoxTemplate, parent);
    if (!DailyDealsBox) return;
    DailyDealsBox->gameObject()->SetActive(true);
    DailyDealsBox->Initialize(StoreType::DailyDeals);
    store->SetDailyDealsBox(DailyDealsBox);
}

void StoreModel::SetDailyDealsTimer(const std::string& text) {
    const auto shown = view.Lock();
    if (shown && shown->DailyDealsTimer) shown->DailyDealsTimer->SetText(text);
}

// ---- view model -------------------------------------------------------------------------------

engine::Ref<StoreViewModel> StoreViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<StoreViewModel>() : engine::Ref<StoreViewModel>();
}

void StoreViewModel::Bind() {
    CloseButton(true);
    Screens::EventParameters parameters;
    parameters.insert_or_assign("Level_Name", Screens::LevelNameNumber());
    Screens::SendCloudEvent("StoreVisit", parameters);
    Model().InitializePanel();
}

void StoreViewModel::Unbind() {
    CloseButton(false);
    engine::Resources::UnloadUnusedAssets();
}

void StoreViewModel::KillLayoutGroupTween() {
    if (const auto& content = View()->layoutGroup) engine::Tweens::Kill(content->transform());
}

void StoreViewModel::CloseButton(bool add) {
    Screens::Wire(View()->closeButton, engine::Bind<void()>(this, &StoreViewModel::ClosePanel),
                  add);
}
