#pragma once
// The daily-deals store screen as the bottom menu opens it so far: a screen
// of its own behind the store tab, with a close button and the scrolling
// content that other screens move to show a part of the store. The deals,
// their daily reset and their rewards come with the store's own work. Main
// thread only.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"

class Store_View : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> closeButton;
    /// The store's scrolling content.
    engine::Ref<engine::ui::RectTransform> layoutGroup;
};

class StoreModel {};

class StoreViewModel : public Bindmere::Core::ViewModel<Store_View, StoreModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override { CloseButton(true); }
    void Unbind() override { CloseButton(false); }
    void ClosePanel() { Close({}); }

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<StoreViewModel> Registered();

private:
    void CloseButton(bool add);
};
