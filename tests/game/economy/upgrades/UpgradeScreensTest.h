#pragma once
// Fixture of the upgrade screens' tests on hand-made widgets: the four action
// buttons and a closed missing-resources popup (its gold button with the
// mark and caption texts), as the weapon and character screens both hold them.

#include "game/economy/upgrades/MissingPopup.h"
#include "game/flow/screens/ScreensTest.h"

namespace screens_test {

class UpgradeScreensTest : public ScreensTest {
protected:
    template <class TView>
    void AddUpgradeWidgets(TView& view) {
        const auto content = view.contentRoot();
        view.upgradeButton = MakeButton("Upgrade", content);
        view.purchaseButton = MakeButton("Buy", content);
        view.rewardedButton = MakeButton("Video", content);
        view.equipButton = MakeButton("Equip", content);
        auto popup = Node("Missing", content);
        view.missingResourcesPopup = popup->template AddComponent<MissingPopup>();
        auto& missing = *view.missingResourcesPopup;
        missing.UpgradeButton = MakeButton("Gold", popup);
        MakeText("Mark", missing.UpgradeButton->gameObject());
        MakeText("Caption", missing.UpgradeButton->gameObject());
        missing.UpgradeButtonWithAd = MakeButton("Upgrade with video", popup);
        missing.ExitButton = MakeButton("Exit", popup);
        popup->SetActive(false);
    }
};

}  // namespace screens_test
