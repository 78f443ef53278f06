/*
 * Runs the bottom tab row: it lays out the tabs, switches between their screens, moves the play
 * button and pulses its text, and shows upgrade markers. Start measures the narrow and wide tab
 * widths, which every later switch reuses to work out positions. A click goes through
 * OnButtonClick, which closes overlay screens, then moves the play button, animates the tabs and
 * switches the screens. Pressing play first checks for available upgrades and may show a reminder,
 * whose two callbacks lead back to a tab switch or to PlayGame. A small separate component at the
 * end shakes an object once a second.
 */
#include "game/flow/screens/BottomMenuController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/rewards/AchievementViewModel.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/screens/SettingsViewModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"

namespace {

using engine::ui::RectTransform;

engine::Ref<RectTransform> RectOf(const engine::Transform& transform) {
    return transform.gameObject()->GetComponent<RectTransform>();
}

/// A screen shown now: active and enabled.
template <class TViewModel>
void CloseIfShown(const engine::Ref<TViewModel>& screen) {
    // The order of the tests matters: the view is reached only after the screen reports that it is
    // initialised.
    if (screen && screen->Initialized() && screen->isActiveAndEnabled() &&
        screen->View()->IsActive())
        screen->CloseImmediate();
}

}  // namespace

// ---- layout ------------------------------------------------------------------------------

engine::Ref<RectTransform> BottomMenuController::TabRect(int index) const {
    // The index is not checked here, so callers must pass one within Buttons. An empty entry gives
    // an empty reference.
    const auto& button = Buttons[static_cast<std::size_t>(index)];
    return button ? button->GetComponent<RectTransform>() : engine::Ref<RectTransform>();
}

// The icon is the button's first child by convention, so that child must stay first. Like TabRect,
// this expects a valid index.
engine::Transform* BottomMenuController::TabIcon(int index) const {
    const auto& button = Buttons[static_cast<std::size_t>(index)];
    if (!button || button->transform().childCount() == 0) return nullptr;
    return &button->transform().GetChild(0);
}

void BottomMenuController::Start() {
    sinValue = 0.0f;
    // The text is the play button's second child; without it Update still advances its timer but
    // scales nothing.
    if (SelectionButton && SelectionButton->transform().childCount() > 1)
        selectionButtonText = SelectionButton->transform().GetChild(1).gameObject();
    LayoutTabs();
    AttachPlayButton(kMapTab);
}

// Places the side tabs against both edges and gives the map tab the remaining middle. With W =
// 1000, five tabs and w = 150, the side tabs sit at -425, -275, 275 and 425, and the map tab is
// 1000 - 4 * 150 = 400 wide at 0. The two widths are kept for TabPositions and PositionTabs.
void BottomMenuController::LayoutTabs() {
    if (!container) return;
    const float W = container->rect().width;
    const float k = W / kDesignWidth;
    const int n = TabCount();
    for (int i = 0; i < n; ++i) {
        const auto rect = TabRect(i);
        if (!rect) continue;
        // This scales the button's current width, so a second run would scale it again unless k is
        // 1.
        const float w = k * rect->rect().width;
        smallButtonWidth = w;
        const float height = rect->sizeDelta().y;
        const float y = rect->anchoredPosition().y;
        float width = w;
        float x = 0.0f;
        if (i < kMapTab) {
            x = -W / 2.0f + w * static_cast<float>(i) + w / 2.0f;
        } else if (i == kMapTab) {
            // The remainder is worked out from the map button's own scaled width, which relies on
            // all tabs starting equally wide.
            width = W - w * static_cast<float>(n - 1);
            selectionButtonWidth = width;
        } else {
            x = W / 2.0f - w * static_cast<float>(n - 1 - i) - w / 2.0f;
        }
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({x, y});
    }
}

void BottomMenuController::AttachPlayButton(int index) {
    if (!SelectionButton || index < 0 || index >= TabCount() || !Buttons[index]) return;
    auto& play = SelectionButton->transform();
    play.SetParent(&Buttons[static_cast<std::size_t>(index)]->transform(), true);
    // Index 1 leaves child 0 in place, which TabIcon takes to be the icon.
    if (index != kMapTab) play.SetSiblingIndex(1);
    const auto rect = RectOf(play);
    if (!rect) return;
    // Anchors along the parent's bottom edge with zero side offsets make the button as wide as its
    // tab. The top offset is kept because, with both anchors at the bottom, it is the button's
    // height.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, rect->offsetMax().y});
}

// Returns the centre of each tab when `index` is the wide one; the row still fills the container.
// With W = 1000, small = 150, wide = 400 and index 0, the selected centre is -425 + 125 = -300,
// covering -500 to -100. The others follow at -25, 125, 275 and 425, the last ending at 500. For
// the map tab the centre stays 0, which matches LayoutTabs.
std::vector<float> BottomMenuController::TabPositions(int index) const {
    const int n = TabCount();
    const float W = container ? container->rect().width : 0.0f;
    const float small = smallButtonWidth;
    const float wide = selectionButtonWidth;
    float selected = 0.0f;
    if (index < kMapTab)
        selected = small * static_cast<float>(index) + (small - W) / 2.0f + (wide - small) / 2.0f;
    else if (index > kMapTab)
        selected =
            (W - small) / 2.0f - small * static_cast<float>(n - 1 - index) - (wide - small) / 2.0f;
    std::vector<float> x(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        // Counts the tabs lying between this one and the selected one, so a direct neighbour gets
        // 0. The selected tab gets -1, which its branch does not use.
        const float t = static_cast<float>(std::abs(i - index) - 1);
        if (i < index)
            x[i] = selected - wide / 2.0f - small / 2.0f - small * t;
        else if (i > index)
            x[i] = selected + wide / 2.0f + small / 2.0f + small * t;
        else
            x[i] = selected;
    }
    return x;
}

void BottomMenuController::PositionTabs(int index) {
    const auto x = TabPositions(index);
    for (int i = 0; i < TabCount(); ++i) {
        const auto rect = TabRect(i);
        if (!rect) continue;
        // A quick second press can arrive during an animation; ending the old tweens keeps two of
        // them from pulling the same tab to different places.
        engine::Tweens::Kill(*rect);
        const float height = rect->sizeDelta().y;
        const bool selected = i == index;
        // The side tabs sit at their own height; the selected one keeps its place.
        const float y = selected ? rect->anchoredPosition().y : height;
        const float width = selected ? selectionButtonWidth : smallButtonWidth;
        // Ignoring the time scale lets the menu animate even while game time is slowed or stopped.
        engine::TweenSizeDelta(*rect, {width, height}, AnimationTime)->SetIgnoreTimeScale(true);
        engine::TweenAnchoredPosition(*rect, {x[static_cast<std::size_t>(i)], y}, AnimationTime)
            ->SetIgnoreTimeScale(true);
    }
}

// ---- switching tabs ----------------------------------------------------------------------

void BottomMenuController::OnButtonClick(int buttonIndex) {
    // Pressing tab 3 while 3 is selected gives 2, the map. The remembered index starts at -1, so
    // the first press of a real tab is taken as it is.
    const int index = buttonIndex == lastSelectedIndex ? kMapTab : buttonIndex;
    if (index < 0 || index >= TabCount() || !Buttons[static_cast<std::size_t>(index)]) return;
    // The last sibling is drawn on top, so the widening tab covers its neighbours. Only the
    // hierarchy order changes; Buttons keeps its order and the indices stay valid.
    Buttons[static_cast<std::size_t>(index)]->transform().SetAsLastSibling();
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->UpdateTopBar();
    CloseIfShown(Managers::ResourcesViewModel::Registered());
    CloseIfShown(SettingsViewModel::Registered());
    // Returns before lastSelectedIndex changes, so the current tab stays selected and its screen
    // stays open. The two overlays above have already been closed by then.
    if (index == kLockedTab) {
        ShowLocked();
        return;
    }
    // The play button works only on the map tab. Elsewhere its click and image are disabled, and
    // its first child is shown in place of the text child.
    if (SelectionButton) {
        const bool map = index == kMapTab;
        SelectionButton->SetEnabled(map);
        if (const auto image = SelectionButton->GetComponent<engine::ui::Image>())
            image->SetEnabled(map);
        auto& play = SelectionButton->transform();
        if (play.childCount() > 0) play.GetChild(0).gameObject()->SetActive(!map);
        if (play.childCount() > 1) play.GetChild(1).gameObject()->SetActive(map);
    }
    // These close before SwitchScreens opens the tab's own screen; done afterwards, they could
    // shut the one just opened.
    CloseIfShown(StoreViewModel::Registered());
    CloseIfShown(AchievementViewModel::Registered());
    AttachPlayButton(index);
    PositionTabs(index);
    SwitchScreens(index);
    lastSelectedIndex = index;
}

void BottomMenuController::SwitchScreens(int index) {
    const int screens = static_cast<int>(Popups.size());
    for (int i = 0; i < TabCount(); ++i) {
        const bool selected = i == index;
        // Popups may be shorter than the tab row; a tab past its end still gets its icon scaled.
        if (i < screens) {
            if (const auto& popup = Popups[static_cast<std::size_t>(i)]) {
                if (selected) {
                    lastSelectedPopup = popup;
                    popup->Open({});
                } else {
                    popup->Close({});
                }
            } else if (lastSelectedPopup) {
                lastSelectedPopup->Close({});
                lastSelectedPopup = {};
            }
        }
        if (auto* icon = TabIcon(i)) {
            engine::Tweens::Kill(icon);
            engine::TweenLocalScale(*icon, selected ? IconScaleOnFocus : 1.0f, AnimationTime)
                ->SetIgnoreTimeScale(true);
        }
    }
}

// Answers a press on the locked tab with a shaking icon and a label that floats up and disappears.
// The tab's button must exist, which OnButtonClick has checked.
void BottomMenuController::ShowLocked() {
    const auto& tab = Buttons[kLockedTab];
    if (auto* icon = TabIcon(kLockedTab)) {
        if (const auto iconRect = RectOf(*icon))
            engine::TweenShakeAnchorPos(*iconRect, 0.1f, 50.0f, 100, 90.0f, false, true);
        if (icon->childCount() > 1) {
            // A copy is animated so that the tab's own label keeps its place, text and size.
            const auto copy = engine::Instantiate(icon->GetChild(1).gameObject(), icon);
            if (const auto text = copy->GetComponent<engine::ui::Text>()) {
                text->SetText(LocalizationManager::Text("LOCKED"));
                text->SetFontSize(text->fontSize() * 1.2f);
            }
            if (const auto rect = copy->GetComponent<RectTransform>()) {
                const auto size = rect->sizeDelta();
                // The box widens by the same factor as the font, so a size of 30 becomes 36 and a
                // width of 100 becomes 120.
                rect->SetSizeDelta({size.x * 1.2f, size.y});
                engine::TweenAnchoredPosition(
                    *rect, rect->anchoredPosition() + engine::Vector2{0, 300}, 1.0f)
                    ->OnComplete([copy] {
                        // The copy may already have been destroyed with its parent before the
                        // tween completes.
                        if (copy) engine::Destroy(copy);
                    });
            }
        }
    }
    // The tab stays disabled for one second, the same time the label floats, so repeated presses
    // do not pile up labels. The callback holds its own copy of the button reference, not a
    // reference into Buttons.
    tab->SetInteractable(false);
    Screens::DoDelayed(*this, 1.0f, [tab] {
        if (tab) tab->SetInteractable(true);
    });
}

// ---- play ------------------------------------------------------------------------------

void BottomMenuController::OnPlayButtonClick() {
    // A true result means the reminder is now on screen, and play then starts from its second
    // callback instead.
    if (!CheckUpgradeView(true)) PlayGame();
}

void BottomMenuController::PlayGame() {
    gameObject()->SetActive(false);
    if (const auto map = engine::FindObjectOfType<MapView>()) map->ContinueButtonClick();
    CloseIfShown(Managers::ResourcesViewModel::Registered());
    CloseIfShown(AchievementViewModel::Registered());
    CloseIfShown(SettingsViewModel::Registered());
}

// Refreshes both upgrade markers on every call. The reminder is considered only when asked for and
// when some upgrade exists, and the result is true only if it was opened. When both kinds of
// upgrade exist, the weapon tab is the one it offers.
bool BottomMenuController::CheckUpgradeView(bool controlHarderLevelPopup) {
    bool weapon = false;
    if (const auto& weapons = WeaponUpgradeManager::Instance()) {
        const bool pistol = weapons->IsUpgradeExist(Enumerations::CoverWeapon::Pistol);
        const bool sniper = weapons->IsUpgradeExist(Enumerations::CoverWeapon::Sniper);
        weapon = pistol || sniper;
    }
    const auto& characters = CharacterUpgradeManager::Instance();
    const bool character = characters && characters->IsUpgradeExist();
    if (const auto marker = UpgradeMarker(kWeaponTab)) marker->SetActive(weapon);
    if (const auto marker = UpgradeMarker(kCharacterTab)) marker->SetActive(character);
    if (controlHarderLevelPopup && (weapon || character)) return CheckHardLevelPopup(weapon);
    return false;
}

bool BottomMenuController::CheckHardLevelPopup(bool onWeaponUpgrade) {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    const auto popup = registry ? registry->Get<HardLevelViewModel>() : nullptr;
    // Without the reminder on screen nothing could answer it: play goes on.
    if (!popup || !popup->Initialized()) return false;
    // Asked only after the popup is known to be usable, so the warning is not requested when
    // nothing could show it.
    if (!HardLevelViewModel::TakeWarningDue(PlayerData::LastPlayedLevel(), true)) return false;
    auto& model = popup->Model();
    const auto rect = GetComponent<RectTransform>();
    model.bottomMenu = rect;
    const int upgradeTab = onWeaponUpgrade ? kWeaponTab : kCharacterTab;
    // The callbacks run later, on the player's answer, so each tests this link before calling back
    // into the menu.
    auto self = Screens::ViewModelLink<BottomMenuController>(engine::RefTo(this));
    model.OpenPanel(
        [self, upgradeTab] {
            if (self) self->OnButtonClick(upgradeTab);
        },
        [self] {
            if (self) self->PlayGame();
        });
    // Moves the menu out of view without deactivating it. The model was given this same rect
    // through bottomMenu.
    if (rect) rect->SetAnchoredPosition({0.0f, -1000.0f});
    return true;
}

// Gives an empty reference for an index out of range, an empty button or a tab with no marker
// child, so callers must test the result.
engine::Ref<engine::GameObject> BottomMenuController::UpgradeMarker(int index) const {
    if (index < 0 || index >= TabCount() || !Buttons[static_cast<std::size_t>(index)]) return {};
    const auto* marker = Buttons[static_cast<std::size_t>(index)]->transform().Find(kUpgradeMarker);
    return marker ? marker->gameObject() : engine::Ref<engine::GameObject>();
}

void BottomMenuController::OnResourceUpgraded(Managers::Resources_Enum, int) {
    // Passing false updates the markers without letting an upgrade bring up the reminder.
    CheckUpgradeView(false);
}

// ---- per frame -----------------------------------------------------------------------------

void BottomMenuController::Update() {
    if (!SelectionButton || !SelectionButton->gameObject()->activeInHierarchy()) return;
    const float dt = engine::Time::deltaTime();
    sinValue += dt;
    // The product is an angle in degrees, converted here to radians. A speed of 360 would give one
    // full swing per second.
    const float p = std::sin(sinValue * sinValueSpeed * 3.14159265358979f / 180.0f);
    // The cap keeps a long frame from overshooting: a dt of 0.5 with a lerpSpeed of 4 gives 2, cut
    // to 1, which lands exactly on the target.
    const float step = std::min(1.0f, dt * lerpSpeed);
    // The base scale eases towards the minimum for one loopTime and towards the maximum for the
    // next, then the timer restarts. With loopTime = 2 a cycle lasts about four seconds.
    if (sinValue < loopTime)
        scaleMultiplier += (minScaleValue - scaleMultiplier) * step;
    else if (sinValue < 2.0f * loopTime)
        scaleMultiplier += (maxScaleValue - scaleMultiplier) * step;
    else
        sinValue = 0.0f;
    if (selectionButtonText) {
        // The sine adds a fast ripple to the slowly moving base: a swing of 0.1 at p = 1 on a base
        // of 1 gives 1.1.
        const float scale = sinValueScale * p + scaleMultiplier;
        selectionButtonText->transform().SetLocalScale({scale, scale, scale});
    }
}

// ---- enable ------------------------------------------------------------------------------

void BottomMenuController::OnEnable() {
    tabClicks_.clear();
    for (int i = 0; i < TabCount(); ++i) {
        // A delegate is stored even for an empty button, so tabClicks_[i] always belongs to
        // Buttons[i] when OnDisable removes it.
        tabClicks_.emplace_back([this, i] { OnButtonClick(i); });
        if (const auto& button = Buttons[static_cast<std::size_t>(i)])
            button->onClick().AddListener(tabClicks_.back());
    }
    Screens::Wire(SelectionButton,
                  engine::Bind<void()>(this, &BottomMenuController::OnPlayButtonClick), true);
    Managers::ResourcesManager::ResourceUpgraded() +=
        engine::Bind<void(Managers::Resources_Enum, int)>(
            this, &BottomMenuController::OnResourceUpgraded);
    // Upgrades made while the menu was disabled raised no call here, so the markers are brought up
    // to date now.
    CheckUpgradeView(false);
}

void BottomMenuController::OnDisable() {
    // Removes the very delegates that OnEnable stored. Both sizes bound the loop in case Buttons
    // has changed length since.
    for (std::size_t i = 0; i < tabClicks_.size() && i < Buttons.size(); ++i)
        if (Buttons[i]) Buttons[i]->onClick().RemoveListener(tabClicks_[i]);
    tabClicks_.clear();
    Screens::Wire(SelectionButton,
                  engine::Bind<void()>(this, &BottomMenuController::OnPlayButtonClick), false);
    Managers::ResourcesManager::ResourceUpgraded() -=
        engine::Bind<void(Managers::Resources_Enum, int)>(
            this, &BottomMenuController::OnResourceUpgraded);
}

void BottomMenuController::Describe(engine::Describer& d) {
    d.Field("AnimationTime", AnimationTime)
        .Field("IconScaleOnFocus", IconScaleOnFocus)
        .Field("container", container)
        .Field("SelectionButton", SelectionButton)
        .Field("Buttons", Buttons)
        .Field("Popups", Popups)
        .Field("scaleMultiplier", scaleMultiplier)
        .Field("sinValueSpeed", sinValueSpeed)
        .Field("sinValueScale", sinValueScale)
        .Field("maxScaleValue", maxScaleValue)
        .Field("minScaleValue", minScaleValue)
        .Field("lerpSpeed", lerpSpeed)
        .Field("loopTime", loopTime);
}

// ---- upgrade marker ----------------------------------------------------------------------

void BottomMenuUpgradeAnimation::OnEnable() {
    rt = GetComponent<engine::ui::RectTransform>();
    // Set before the routine starts, because ShakeLoop repeats only while this is true.
    enableLoop = true;
    StartRoutine(ShakeLoop());
}

// Each shake lasts 0.4 seconds and the next starts after one second, leaving about 0.6 seconds of
// rest. The flag is tested after the wait, so at least one shake is started.
engine::Routine BottomMenuUpgradeAnimation::ShakeLoop() {
    do {
        engine::TweenShakeRotation(transform(), 0.4f, {0.0f, 0.0f, 5.0f}, 10, 5.0f, true);
        co_await engine::WaitSeconds(1.0);
    } while (enableLoop);
}
