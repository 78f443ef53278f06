#pragma once
// The tab bar along the bottom of the level map, as the upgrade screens need
// it so far: each tab opens its own screen (by index, an entry may be empty)
// and closes the others; pressing the selected tab again goes back to the map
// tab (index 2). Tab 0 is the daily-deals store, 1 the character screen, 2
// the map, 3 the weapon screen, 4 a locked tab that switches nothing. The
// tab layout and its animations, the play button and the upgrade markers
// come with the menu's own work. Screens open and close with no callback;
// the framework ignores a request a screen cannot take at that moment.
// Main thread only.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Selectables.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/screens/ViewModel.h"

class BottomMenuController
    : public QuorvaleGames::Rigwright::SingletonBehaviour<BottomMenuController> {
public:
    static constexpr int kMapTab = 2;
    static constexpr int kLockedTab = 4;

    /// Switches to tab `buttonIndex` (its button's click; also the upgrade screens' callers).
    void OnButtonClick(int buttonIndex);

    [[nodiscard]] int LastSelectedIndex() const { return lastSelectedIndex; }

    /// Enabled: each tab button's click switches to its index; disabled: no longer.
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Describer& d) override;

    /// The tabs, left to right.
    std::vector<engine::Ref<engine::ui::Button>> Buttons;
    /// The screen of each tab, by index.
    std::vector<engine::Ref<Bindmere::Core::ViewModelBase>> Popups;

private:
    engine::Ref<Bindmere::Core::ViewModelBase> lastSelectedPopup;
    int lastSelectedIndex = -1;
    std::vector<engine::Delegate<void()>> tabClicks_;
};
