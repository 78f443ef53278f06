/*
 * Enters the flow's component types in the engine's type registry, one call per type. The registry
 * belongs to the caller and is only added to here.
 */
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/loading/GameInitializer.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/screens/CrossPromoViewModel.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapSettingsViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/SettingsViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/CountDownManager.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TargetItemElement.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/flow/ui/Widgets.h"

namespace game {

// A new component of the game flow needs its own line here as well as its include. Some registered
// types have no header of their own name above, such as TipManager, HardLevelView and
// LevelPinView; they arrive through the headers of related types, so an include that looks
// unneeded may still carry one.
void RegisterFlowTypes(engine::TypeRegistry& types) {
    // Loading, the game and the levels.
    types.Register<Controller::GameInitializer>();
    types.Register<UIManager>();
    types.Register<GameManager>();
    types.Register<LevelManager>();
    // The level types are registered one by one, since registering one of them does not cover the
    // others.
    types.Register<LevelBehaviour>();
    types.Register<Controller::Level>();
    types.Register<Controller::BonusLevel>();
    types.Register<HostageLevel>();
    // Level-flow screens and texts.
    types.Register<VictoryView>();
    // A screen takes two entries, its view with the layout fields and its view model with the
    // behaviour. Both halves are components in their own right, so adding a screen means adding
    // the pair.
    types.Register<VictoryViewModel>();
    types.Register<LocalizationManager>();
    types.Register<TipManager>();
    types.Register<CountDownManager>();
    types.Register<ButtonAudio>();
    types.Register<ButtonAdvanced>();
    types.Register<TopTextView>();
    types.Register<Controls::SlideLoadingControl>();
    types.Register<TopBarView>();
    types.Register<TopBarViewModel>();
    types.Register<TargetItemElement>();
    types.Register<DistanceGUIManager>();
    types.Register<ReviveView>();
    types.Register<ReviveViewModel>();
    types.Register<DefeatView>();
    types.Register<DefeatViewModel>();
    types.Register<StartMenuView>();
    types.Register<StartMenuViewModel>();
    types.Register<SelectionView>();
    types.Register<SelectionViewModel>();
    types.Register<RateUsView>();
    types.Register<RateUsViewModel>();
    types.Register<RateUsReviewController>();
    types.Register<HardLevelView>();
    types.Register<HardLevelViewModel>();
    types.Register<LevelPinView>();
    types.Register<MapView>();
    // The menu and its upgrade animation are separate components and need separate entries.
    types.Register<BottomMenuController>();
    types.Register<BottomMenuUpgradeAnimation>();
    types.Register<SettingsView>();
    types.Register<SettingsViewModel>();
    types.Register<MapSettingsView>();
    types.Register<MapSettingsViewModel>();
    types.Register<CrossPromoItem>();
    types.Register<CrossPromoView>();
    types.Register<CrossPromoViewModel>();
}

}  // namespace game
