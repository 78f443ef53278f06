#pragma once
// The start menu on the first cover of a first session: the player waits
// there until Tap to Play clears the game manager's first-session flag and
// walks on. It also offers the shop and a daily-reward button (which does
// nothing). It sits on the level and does not pause the game. Main thread only.

#include "engine/ui/Selectables.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"

class StartMenuView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> tapToPlayButton;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Button> dailyRewardButton;
};

class StartMenuViewModel;

class StartMenuModel {
public:
    StartMenuModel();

    /// Tap to Play: the player walks on, then the menu closes.
    void Close();
    void OpenShop();
    /// The daily-reward popup in the menu's place; its close brings the
    /// menu back while the first session has not started.
    void OpenDailyReward();
    /// The player plays "Walk", the first session ends, the path mover starts.
    void StartGame();

private:
    Screens::ViewModelLink<StartMenuViewModel> viewModel;
};

class StartMenuViewModel : public Bindmere::Core::ViewModel<StartMenuView, StartMenuModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override { Buttons(true); }
    void Unbind() override { Buttons(false); }

private:
    void Buttons(bool add);
};
