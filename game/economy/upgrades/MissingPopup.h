#pragma once
// The missing-resources popup of the upgrade screens (weapons and
// characters). It knows nothing of either: the opener hands it three actions
// (upgrade with gold, upgrade after a video, close) and the missing amounts
// (cost minus counter; 0 or less when covered; -1 for a resource the opener
// does not use: weapon parts or fighter badges). It shows the missing Money
// and the second resource with its icon (a group alone moves to x = 0) and
// the gold price. With the Gold counter below the price the gold button
// reads "GO TO\nSTORE" and switches the bottom menu to the store tab instead
// of upgrading; otherwise "GET&\nUPGRADE" upgrades at once. The video button
// shows a rewarded video at "UpgradeWithAd": watched, the opener's video
// action runs; not watched, the popup closes and upgrades nothing. Each
// opening replaces the click actions and starts from the groups' remembered
// positions.
//
// Animations run on real time (a popup may open while the game is paused):
// the panel grows in 0.12 s and shrinks in 0.12 s when closed (the dimmed
// background goes transparent at once and comes back once closed); after an
// upgrade the pressed button pulses for 0.3 s, then the popup vanishes.
// Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

class MissingPopup : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float kScaleSeconds = 0.12f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseHalfSeconds = 0.15f;

    /// The only entry: keeps the actions, shows the amounts and opens.
    void OpenWith(Action upgradeButtonEvent, Action upgradeButtonWithAdEventDone,
                  Action exitButtonEvent, int money, int weaponPart, int fighterBadge, int gold);

    /// Remembers the background colour and hides the panel (scale 0).
    void Awake() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::RectTransform> Table;
    engine::Ref<engine::ui::Image> ResourceImage;
    /// Child 0 carries the text coloured by whether the gold suffices, child 1 the caption.
    engine::Ref<engine::ui::Button> UpgradeButton;
    engine::Ref<engine::ui::Button> UpgradeButtonWithAd;
    engine::Ref<engine::ui::Button> ExitButton;
    engine::Ref<engine::ui::Button> BackgroundButton;
    /// Their parents are the money group and the resource group.
    engine::Ref<engine::ui::Text> MoneyNumber;
    engine::Ref<engine::ui::Text> ResourceNumber;
    engine::Ref<engine::ui::Text> GoldNumber;

private:
    void ApplyActions(Action upgradeButtonEvent, Action exitButtonEvent, int gold);
    void ApplyResources(int money, int weaponPart, int fighterBadge, int gold);
    void OpenEvent();
    void ExitButtonEvent();
    void ApplyUpgradeAndExit(bool isButtonGold);
    void OpenAd();
    void OnAdCompleted(bool adState);
    /// The store tab; it closes the upgrade screen and this popup with it.
    static void GoToStore();
    /// Both groups back at their remembered positions (once remembered).
    void RestorePositions();
    [[nodiscard]] engine::Ref<engine::ui::RectTransform> MoneyGroup() const;
    [[nodiscard]] engine::Ref<engine::ui::RectTransform> ResourceGroup() const;

    engine::Color defaultBackgroundColor = engine::Color::white();
    engine::Vector2 defaultMoneyIconPosition;
    engine::Vector2 defaultResourceIconPosition;
    bool defaultPositionSet = false;
    Action upgradeButtonWithAdEventDone;
};
