#pragma once
// The achievements screen: one box per achievement kind in a grid, ordered
// by progress, rebuilt from the saved values on every opening and after
// every collection (the boxes live while the screen is open). The list's
// height fits its boxes; on opening the list is scaled down to the screen's
// width when it is wider. It does not pause the game; the bottom menu
// closes it at once when another tab is chosen. Main thread only.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectables.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/rewards/AchievementBox.h"
#include "game/flow/screens/ScreenEvents.h"

class AchievementView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    /// The box container.
    engine::Ref<engine::ui::GridLayoutGroup> layoutGroup;
    /// Copied once per box; kept inactive.
    engine::Ref<AchievementBox> achievementBoxTemplate;
    engine::Ref<engine::ui::Button> closeButton;
};

class AchievementViewModel;

class AchievementModel {
public:
    AchievementModel();

    // ---- the list ----
    /// Destroys the boxes, loads every record, makes one box per record in
    /// table order, orders them by progress and fits the list's height.
    void InitializeAchievementBoxes();
    void ClearAchievementBoxes();
    void InitializeBox(Achievement& achievement);
    /// Scales the list down uniformly when it is wider than its parent.
    void SetResponsive();
    /// Height for `count` boxes; the width stays and the list goes to the top.
    void SetScrollRect(int count);

    Screens::ViewModelLink<AchievementViewModel> viewModel;
    /// The box objects made for the current list.
    std::vector<engine::Ref<engine::GameObject>> boxes;

private:
    [[nodiscard]] AchievementView* View() const;
};

class AchievementViewModel : public Bindmere::Core::ViewModel<AchievementView, AchievementModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<AchievementViewModel> Registered();

private:
    void CloseScreen() { Close({}); }
    [[nodiscard]] engine::Delegate<void()> CloseHandler() {
        return engine::Bind<void()>(this, &AchievementViewModel::CloseScreen);
    }
};
