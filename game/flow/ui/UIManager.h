#pragma once
// The game scene's link between the game flow and the screens. It owns the
// full-screen cover that hides the scene while a level is torn down and
// loaded (with a random tip and the equipped character's picture), opens the
// level-flow popups with what they need, shows and hides the map, and keeps
// the list of open pausing popups (by run-time type, no duplicates) from
// which the game manager's Paused follows: opening a pausing popup closes
// the one that was current.
//
// One cover transition runs at a time: a FadeIn asked while one is pending
// (or a FadeOut while one is pending) is dropped with a warning, so a second
// Retry or Continue press cannot tear down and load a level twice; one asked
// the other way completes the running one first. A FadeIn on an opaque cover
// (and a FadeOut on a transparent one) runs its calls at once. Delays run in real
// time on the manager's object. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/CharacterData.h"
#include "game/economy/items/Resources_Enum.h"

class UIManager : public Utilities::SingletonBehaviour<UIManager> {
public:
    using Action = std::function<void()>;
    using ViewModelBase = Bindmere::Core::ViewModelBase;

    // ---- start ----
    /// Once, from the game manager's start: screens, top bar, cover pictures.
    void InitializeUi();
    /// The cover's pictures for the equipped character.
    void SetLoadingScreenImages();
    /// The equipped character (saved "EQUİPPED_CHARACTER_DATA"), or none.
    void LoadActiveCharacter();

    // ---- cover ----
    /// Covers the scene (after `delay` real seconds); `onComplete` when opaque.
    void FadeIn(Action onStart, Action onComplete, float duration, float delay);
    /// Reveals the scene over `duration` real seconds after `delay`.
    void FadeOut(Action onStart, Action onComplete, float duration, float delay);
    /// A cover transition has been asked for and has not finished.
    [[nodiscard]] bool IsFading() const { return fading_; }

    // ---- popups ----
    /// Fills the victory tally and opens the popup 3.5 s (4 s when `immediate`) later.
    void ShowVictoryPopup(int earnedMoney, Action onPopupClosed, bool immediate);
    /// Opens the defeat popup 1 s later; `immediate` has no effect.
    void ShowDefeatPopup(Action onPopupClosed, bool immediate);
    /// Opens the shop; `onClosed` runs once when it has closed. Nothing without a shop.
    void ShowShopPopup(Action onClosed);
    /// Opens the shop over the current popup, which stays open and current.
    void ShowShopOnTop();
    /// Shows the level map; `onContinueClicked` is what the map's continue runs.
    void ShowMap(Action onContinueClicked);
    void HideMap();
    void ShowRateUsPopup(Action onPopupClosed);
    void ShowStartMenuPopup(Action onPopupClosed);
    void ShowSelectioPopup(Action onPopupClosed);
    /// The path choice closes (a level has loaded behind the cover).
    void CloseSelectionPopup();
    /// The path choice's running animations stop (a level is torn down).
    void KillSelectionAnimations();
    void MissionPopupOpen(Action onPopupClosed);
    void MapSettingsPopupOpen(Action onPopupClosed);
    /// How often the rate-us popup has been asked for in this run.
    [[nodiscard]] int RateUsShown() const { return rateUsShown_; }

    /// Calls `callback` after `delay` seconds of real time.
    void DelayedInvoke(float delay, Action callback);

    // ---- pause tracking ----
    /// True while a pausing popup is open.
    [[nodiscard]] bool AnyPopupActive() const { return !activePopups.empty(); }
    /// How a listed view model type pauses: by its class or any class derived from
    /// it, or by exactly its class (the settings popup's rule).
    enum class PausingMatch { ClassOrDerived, ExactClass };
    /// Whether `viewModel` pauses the game while open: it matches a listed type.
    [[nodiscard]] static bool IsPausingPopup(const ViewModelBase& viewModel);
    /// Makes a view model type pause the game while open. The flow's own pausing
    /// screens (victory, defeat, revive, rate-us; class or derived) are listed from
    /// the start; other pausing screens add their type once, before they first open.
    /// Reset at each launch.
    template <class TViewModel>
    static void AddPausingPopupType(PausingMatch match = PausingMatch::ClassOrDerived);
    /// Exactly this class pauses (a type known only by its id has no derived classes).
    static void AddPausingPopupType(std::type_index viewModelType);
    void OnViewModelActivated(ViewModelBase& viewModel);
    void OnViewModelDeactivated(ViewModelBase& viewModel);
    /// A pausing popup of this type started to open; a type already listed stays once.
    void AddActivePopup(std::type_index popupType);
    /// A popup of this type finished closing; nothing when it is not listed.
    void RemoveActivePopup(std::type_index popupType);

    /// The victory popup's grant, applied by the resources manager.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<UIManager>();
    }

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- data ----
    /// The cover: opacity 0 (transparent) to 1 (opaque).
    engine::Ref<engine::ui::CanvasGroup> _fade;
    /// The level map's object (the map screen lives on it).
    engine::Ref<engine::GameObject> _mapView;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> characterImage;
    std::vector<std::shared_ptr<Models::CharacterData>> allCharacters;
    std::shared_ptr<Models::CharacterData> defaultCharacter;
    std::shared_ptr<Models::CharacterData> activeCharacter;
    engine::Ref<engine::GameObject> InGamePanel;
    /// The pausing popup opened last (not on top); never cleared.
    engine::Ref<ViewModelBase> currentViewModel;
    std::vector<std::type_index> activePopups;
    bool openOnTop = false;
    bool showIntersVictoryScreen = false;
    bool isExplosionHappened = false;
    engine::Ref<engine::GameObject> TapToPlay;
    bool isChestHit = false;

private:
    /// A listed pausing type: exactly its class, or what its class test accepts.
    struct PausingRule {
        std::type_index type;
        bool (*isA)(const ViewModelBase&) = nullptr;  // none: exactly the class
        [[nodiscard]] bool Matches(const ViewModelBase& viewModel) const;
    };
    /// The listed types of this launch, the flow's own first.
    static std::vector<PausingRule>& PausingRules();
    static void AddPausingRule(PausingRule rule);
    template <class T>
    static bool IsA(const ViewModelBase& viewModel) {
        return dynamic_cast<const T*>(&viewModel) != nullptr;
    }
    /// Lets a new fade start: false when the same transition already runs; a
    /// fade the other way is completed first.
    bool SettleRunningFade(bool covering);
    void Fade(float to, float duration, float delay, Action onStart, Action onComplete,
              bool deactivateAtEnd);
    void OpenVictory();
    void ShowDefaultCover();

    int rateUsShown_ = 0;
    bool fading_ = false;
    bool fadingIn_ = false;
    std::weak_ptr<engine::Tween> fadeTween_;
    unsigned fadeNumber_ = 0;  // numbers fades so a finished one cannot end the next
};

template <class TViewModel>
void UIManager::AddPausingPopupType(PausingMatch match) {
    if (match == PausingMatch::ExactClass) return AddPausingPopupType(typeid(TViewModel));
    AddPausingRule({typeid(TViewModel), &IsA<TViewModel>});
}
