#pragma once
// The shop popup's widgets: the view (references only), the list element
// that shows one catalogue entry, and the category tab. On its first frame
// the view lays its content out once off-screen (shown at x = -100000 for one
// physics step, then hidden at scale 0), so the first opening finds it
// built. Main thread only.

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/Elements.h"
#include "foundation/screens/Views.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/economy/items/ShopManager.h"

namespace Views {

class ShopCategoryButton;

class ShopView : public Bindmere::Views::AnimatedView {
public:
    [[nodiscard]] const engine::Ref<engine::GameObject>& PopupContentRoot() const {
        return contentRoot();
    }

    void Start() override;
    void Describe(engine::Describer& d) override;

    // ---- tabs and buttons ----
    engine::Ref<ShopCategoryButton> armorCategoryButton;
    engine::Ref<ShopCategoryButton> arrowCategoryButton;
    engine::Ref<ShopCategoryButton> bowCategoryButton;
    engine::Ref<ShopCategoryButton> coinCategoryButton;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> unlockRewardButton;
    engine::Ref<engine::ui::Button> topCloseButton;

    // ---- the page list ----
    engine::Ref<engine::ui::RectTransform> elementsRoot;
    engine::Ref<engine::ui::RectTransform> indicatorRoot;
    engine::Ref<engine::ui::ScrollSnap> scrollSnap;

    // ---- price and level ----
    engine::Ref<engine::ui::Text> moneyTextDisplay;
    engine::Ref<engine::ui::Image> moneyImageDisplay;
    engine::Ref<engine::ui::Text> unlockLevelDisplay;

    // ---- the shop scene ----
    engine::Ref<engine::GameObject> gameCamera;
    engine::Ref<engine::GameObject> storeScene;
    engine::Ref<engine::Animator> storeSCharacterAnimator;

    // ---- the stats panel (each text shown and hidden through its parent row) ----
    engine::Ref<engine::ui::Text> gunStability;
    engine::Ref<engine::ui::Text> gunDamage;
    engine::Ref<engine::ui::Text> gunAmmo;
    engine::Ref<engine::ui::Text> itemName;
    engine::Ref<engine::ui::Text> armorName;
    engine::Ref<engine::ui::Text> itemNameNewText;
    engine::Ref<engine::ui::Slider> gunAmmoValue;
    engine::Ref<engine::ui::Slider> damageValue;
    engine::Ref<engine::ui::Slider> gunStabilityValue;

    // ---- the preview models ----
    engine::Ref<engine::GameObject> playerWeaponSkin;
    engine::Ref<engine::GameObject> playerRocketSkin;
    engine::Ref<engine::GameObject> playerArmorSkin;

private:
    engine::Routine LayOutOffScreen();
};

/// One catalogue entry in the page list.
class ShopItemElement : public ItemElement {
public:
    /// Shows `entry`: its picture, the video counter while it can still be
    /// unlocked by videos, the owned mark for owned items (never on coin packs).
    void Set(const Models::ShopEntry& entry);
    /// Shows a level-locked entry: its record's picture, no video counter;
    /// Model stays as it was.
    void SetLock(const Models::ShopEntry& entry, const LockShopItemwAdsModel* record);

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> rewardObj;
    engine::Ref<engine::ui::Text> sValueCount;
    engine::Ref<engine::ui::Text> dValueCount;
    engine::Ref<engine::GameObject> check;
    Models::ShopEntry Model;
};

/// A category tab. A press on its button, when not already selected, shows
/// the selected picture, raises TabSelected with its page, and plays the
/// selection haptic and a click of its sound kind.
class ShopCategoryButton : public engine::Component {
public:
    using Category = Enumerations::ShopItemCategory;

    [[nodiscard]] Category Page() const { return tabPage; }
    /// Selected or not, without raising anything: the picture and the label's place.
    void SetSelectedWithoutNotify(bool state);
    void OnClick();

    [[nodiscard]] static engine::Event<void(Category)>& TabSelected();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Describer& d) override;

    Managers::AudioManager::ButtonType buttonType =
        Managers::AudioManager::ButtonType::CategoryChangeButton;
    Category tabPage = Category::Armor;
    engine::Ref<engine::ui::Image> buttonImage;
    engine::Ref<engine::ui::Sprite> normalSprite;
    engine::Ref<engine::ui::Sprite> selectedSprite;
    bool selected = false;

private:
    void Wire(bool add);
};

}  // namespace Views
