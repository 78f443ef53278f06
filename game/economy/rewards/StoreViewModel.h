#pragma once
// The store popup, opened from the bottom menu's store tab, the top bar and
// the missing-resources popup. Its boxes are built from a template into the
// scrolling content at the first opening and kept; later openings only send
// the visit event (the timer refreshes from the store manager while open).
// Other screens move the scrolling content to show a part of the store.
// Main thread only.

#include <string>

#include <optional>
#include "engine/core/WeakHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/rewards/StoreBox.h"
#include "game/flow/screens/ScreenEvents.h"

class Store_View : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    /// Scrolls the content to the vertical position `y` (its horizontal one kept), held
    /// within its scroll range: from where it was authored down to where its last box
    /// ends at the bottom of the visible area. A store shorter than its area stays put, so
    /// a position meant for a longer store never moves the deals out of sight.
    void ScrollContentTo(float y);

    engine::Ref<engine::ui::Button> closeButton;
    /// The store's scrolling content; the boxes are placed in it.
    engine::Ref<engine::ui::RectTransform> layoutGroup;
    engine::Ref<StoreBox> storeBoxTemplate;
    /// The daily deals box's timer text, once that box is built.
    engine::Ref<engine::ui::Text> DailyDealsTimer;

private:
    /// How far the boxes reach below the content's top edge.
    [[nodiscard]] float ContentExtent() const;

    /// The authored position of the content (the top of the scroll range), once read.
    std::optional<float> restingY_;
};

class StoreViewModel;

class StoreModel {
public:
    /// Takes the screen's view model and view from the screen registry.
    StoreModel();

    /// Builds the boxes, the first time only.
    void InitializePanel();
    /// The daily deals box, when there are deals.
    void InitializeStoreBoxes();
    void SetDailyDealsTimer(const std::string& text);

    Screens::ViewModelLink<StoreViewModel> viewModel;
    engine::WeakHandle<Store_View> view;
    /// None until built (and none with no deals).
    engine::Ref<StoreBox> DailyDealsBox;

private:
    bool _isInitialized = false;
};

class StoreViewModel : public Bindmere::Core::ViewModel<Store_View, StoreModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    /// Sends "StoreVisit" and builds the boxes at the first opening.
    void Bind() override;
    void Unbind() override;
    void ClosePanel() { Close({}); }
    /// Stops the scrolling content's animations.
    void KillLayoutGroupTween();

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<StoreViewModel> Registered();

private:
    void CloseButton(bool add);
};
