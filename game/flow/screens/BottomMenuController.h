#pragma once
// The tab bar along the bottom of the level map. Tab 0 opens the daily-deals
// store (the top bar's store shortcut selects it too), 1 the character
// screen, 2 is the map itself and carries the wide play button, 3 opens the
// weapon screen, 4 is locked. Selecting a tab widens it, moves the play
// button under it, scales its icon up and opens its screen while closing the
// others; pressing the selected tab again goes back to the map. The layout is
// laid out from the bar's width (designed at 1125 units) on the first frame;
// every switch animates over AnimationTime on real time.
//
// Play starts the next level unless an upgrade is affordable and the last
// upgrade reminder came at least five levels ago: then the hard-level popup
// asks first, and the menu leaves the screen until it is answered. The
// "Upgrade View" markers on tabs 1 and 3 follow the resources live while the
// menu is enabled. Screens open and close with no callback; the screen
// framework ignores a request a screen cannot take at that moment, so a
// screen still opening stays open when a later empty entry asks to close
// it. Main thread only.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/screens/ViewModel.h"
#include "game/economy/items/Resources_Enum.h"

class BottomMenuController
    : public QuorvaleGames::Rigwright::SingletonBehaviour<BottomMenuController> {
public:
    static constexpr int kStoreTab = 0;
    static constexpr int kCharacterTab = 1;
    static constexpr int kMapTab = 2;
    static constexpr int kWeaponTab = 3;
    static constexpr int kLockedTab = 4;
    /// The width the tabs' design widths are drawn for.
    static constexpr float kDesignWidth = 1125.0f;
    /// The child of tabs 1 and 3 that marks an affordable upgrade.
    static constexpr const char* kUpgradeMarker = "Upgrade View";

    // ---- actions ----
    /// Switches to tab `buttonIndex` (its button's click; also the top bar's
    /// store shortcut and the hard-level popup's go-to-upgrade).
    void OnButtonClick(int buttonIndex);
    /// The play button: the upgrade reminder when it is due, else PlayGame.
    void OnPlayButtonClick();
    /// Hides the menu, starts the next level through the map's continue and
    /// closes the resources popup at once when it is shown.
    void PlayGame();

    // ---- upgrades ----
    /// Shows each upgrade marker while its upgrade is affordable; with
    /// `controlHarderLevelPopup`, opens the reminder when one is affordable
    /// and it is due. True when the reminder opened.
    bool CheckUpgradeView(bool controlHarderLevelPopup);
    /// Opens the reminder when it is due ("HardLevelIndex" at least five
    /// levels back): go-to-upgrade opens tab 3 for `onWeaponUpgrade`, else
    /// tab 1. True when it opened.
    bool CheckHardLevelPopup(bool onWeaponUpgrade);

    // ---- queries ----
    [[nodiscard]] int LastSelectedIndex() const { return lastSelectedIndex; }
    [[nodiscard]] float SmallButtonWidth() const { return smallButtonWidth; }
    [[nodiscard]] float SelectionButtonWidth() const { return selectionButtonWidth; }
    /// The centre x of each tab when tab `index` is selected (relative to the bar's middle).
    [[nodiscard]] std::vector<float> TabPositions(int index) const;
    /// Tab `index`'s upgrade marker, or none.
    [[nodiscard]] engine::Ref<engine::GameObject> UpgradeMarker(int index) const;

    // ---- lifecycle ----
    /// The layout from the bar's width, the play button on the map tab.
    void Start() override;
    /// The play label's pulse.
    void Update() override;
    /// Enabled: tab and play clicks, the markers following the resources.
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    float AnimationTime = 0.3f;
    float IconScaleOnFocus = 1.2f;
    engine::Ref<engine::ui::RectTransform> container;
    /// Child 0 shows while another tab is selected, child 1 (the label) on the map tab.
    engine::Ref<engine::ui::Button> SelectionButton;
    /// The tabs, left to right; each tab's child 0 is its icon.
    std::vector<engine::Ref<engine::ui::Button>> Buttons;
    /// The screen of each tab, by index; an entry may be empty.
    std::vector<engine::Ref<Bindmere::Core::ViewModelBase>> Popups;
    float scaleMultiplier = 1.0f;
    float sinValueSpeed = 900.0f;
    float sinValueScale = 0.01f;
    float maxScaleValue = 1.05f;
    float minScaleValue = 1.0f;
    float lerpSpeed = 20.0f;
    float loopTime = 0.7f;

private:
    void LayoutTabs();
    void AttachPlayButton(int index);
    void PositionTabs(int index);
    void ShowLocked();
    void SwitchScreens(int index);
    void OnResourceUpgraded(Managers::Resources_Enum kind, int amount);
    [[nodiscard]] engine::Ref<engine::ui::RectTransform> TabRect(int index) const;
    [[nodiscard]] engine::Transform* TabIcon(int index) const;
    [[nodiscard]] int TabCount() const { return static_cast<int>(Buttons.size()); }

    engine::Ref<engine::GameObject> selectionButtonText;
    float sinValue = 0.0f;
    float selectionButtonWidth = 0.0f;
    float smallButtonWidth = 0.0f;
    engine::Ref<Bindmere::Core::ViewModelBase> lastSelectedPopup;
    int lastSelectedIndex = -1;
    std::vector<engine::Delegate<void()>> tabClicks_;
};

/// A shaking upgrade marker: while enabled, a small z-rotation shake every
/// second of game time.
class BottomMenuUpgradeAnimation : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override { enableLoop = false; }

    [[nodiscard]] bool Looping() const { return enableLoop; }

private:
    engine::Routine ShakeLoop();

    bool enableLoop = false;
    engine::Ref<engine::ui::RectTransform> rt;
};
