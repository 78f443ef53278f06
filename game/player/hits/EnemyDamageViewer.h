#pragma once
// Damage numbers: the on-screen layer that makes hits and loot feel
// rewarding. Each damaging shot throws a floating number out of the centre
// of the viewer's rectangle at a random tilt; a killing head shot adds a
// bouncing head-shot badge; each loot drop throws a small icon with its
// amount out of the loot rectangle (weapon parts and plaster from the left,
// fighter badges from the right). Every copy destroys itself when its last
// animation ends. Numbers and loot follow the game time scale; the badge
// plays at full speed. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

namespace Controller {

class EnemyDamageViewer : public QuorvaleGames::Rigwright::SingletonBehaviour<EnemyDamageViewer> {
public:
    void Describe(engine::Describer& d) override;

    /// A floating number; with `headshotIcon` also the badge.
    void ThrowDamageText(int damagePoint, engine::Color textColor, bool headshotIcon);
    void ThrowHeadShotIcon();
    void ThrowLoot(Managers::Resources_Enum resource, int lootCount);

    /// Where an element at `from` flies to with side sign `side` (+1 or -1).
    [[nodiscard]] engine::Vector2 ThrowTarget(engine::Vector2 from, int side) const;

    engine::Ref<engine::GameObject> EnemyDamageTemplate;
    engine::Ref<engine::GameObject> HeadShotTemplate;
    float SpeedScale = 1.0f;
    float throwDistance = 200.0f;
    float MaxThrowAngle = 31.0f;
    engine::Ref<engine::GameObject> LootTemplate;
    engine::Ref<engine::ui::RectTransform> Parent;
};

}  // namespace Controller
