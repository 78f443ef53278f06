#include "game/economy/rewards/StoreViewModel.h"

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
