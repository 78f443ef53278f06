#include "game/economy/rewards/StoreViewModel.h"

#include "foundation/screens/UIModule.h"

void Store_View::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("closeButton", closeButton);
    d.Field("layoutGroup", layoutGroup);
}

engine::Ref<StoreViewModel> StoreViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<StoreViewModel>() : engine::Ref<StoreViewModel>();
}

void StoreViewModel::CloseButton(bool add) {
    Screens::Wire(View()->closeButton, engine::Bind<void()>(this, &StoreViewModel::ClosePanel),
                  add);
}
