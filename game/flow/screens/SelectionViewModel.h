#pragma once
// The path-choice popup where a level forks: the player picks path A or B.
// The choice switches the enemy waves to that path, is saved for the next
// loading of the level, binds the player's route (0.3 s of game time later)
// and the camera (0.6 s), marks the hostage saved when the chosen side does
// not lead to it, and goes to analytics as "SelectedPath". Only the first
// choice of an opening counts; later clicks are ignored. The popup sits on
// the level and does not pause the game. Main thread only.

#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"

class LevelBehaviour;

class SelectionView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> selectionAButton;
    engine::Ref<engine::ui::Button> selectionBButton;
    engine::Ref<engine::ui::Text> selectionAText;
    engine::Ref<engine::ui::Text> selectionBText;
    engine::Ref<engine::ui::Text> selectionAContent;
    engine::Ref<engine::ui::Text> selectionBContent;
    engine::Ref<engine::ui::Image> selectionAImage;
    engine::Ref<engine::ui::Image> selectionBImage;
    engine::Ref<engine::ui::Image> circleAImage;
    engine::Ref<engine::ui::Image> circleBImage;
};

class SelectionViewModel;

class SelectionModel {
public:
    SelectionModel();

    void SelectAPath() { Choose(1); }
    void SelectBPath() { Choose(2); }
    /// Texts and pictures from the current level (kept when there is none).
    void fillAreas();
    void SetSelectionTexts(const LevelBehaviour& level);
    void SendSelectionAnalytics();

private:
    friend class SelectionViewModel;
    /// Path 1 is side A (lane 0), path 2 side B (lane 1).
    void Choose(int path);

    Screens::ViewModelLink<SelectionViewModel> viewModel;
    bool chosen_ = false;
};

class SelectionViewModel : public Bindmere::Core::ViewModel<SelectionView, SelectionModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

    /// Stops the animations of the circle and both buttons.
    void KillAnimations();

    /// True between Bind and Unbind; the first tutorial shows its hint then.
    bool isActive = false;

private:
    void Buttons(bool add);
};
