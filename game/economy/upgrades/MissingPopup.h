#pragma once
// The missing-resources popup of the upgrade screens, as the weapon screen
// opens it so far. It knows nothing of weapons: the opener hands it three
// actions (upgrade with gold, upgrade after a video, close) and the missing
// amounts (cost minus counter; 0 or less when covered; -1 for a resource
// the opener does not use). With the Gold counter below the gold price the
// gold button reads "GO TO\nSTORE" and switches the bottom menu to the store
// tab instead of upgrading. The video button shows a rewarded video at
// "UpgradeWithAd"; a video not watched closes the popup and upgrades
// nothing. Each opening replaces the click actions. The opening and closing
// animations and the amount groups' placement come with the popup's own
// work. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

class MissingPopup : public engine::Component {
public:
    using Action = std::function<void()>;

    /// The only entry: keeps the actions, shows the amounts and opens.
    void OpenWith(Action upgradeButtonEvent, Action upgradeButtonWithAdEventDone,
                  Action exitButtonEvent, int money, int weaponPart, int fighterBadge, int gold);

    /// Hides the panel (scale 0).
    void Awake() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::RectTransform> Table;
    engine::Ref<engine::ui::Image> ResourceImage;
    /// Child 0 carries the text coloured by whether the gold suffices, child 1 the caption.
    engine::Ref<engine::ui::Button> UpgradeButton;
    engine::Ref<engine::ui::Button> UpgradeButtonWithAd;
    engine::Ref<engine::ui::Button> ExitButton;
    engine::Ref<engine::ui::Button> BackgroundButton;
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
    /// Hides the panel and the popup's object.
    void Hide();

    Action upgradeButtonWithAdEventDone;
};
