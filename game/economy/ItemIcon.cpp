/*
 * Builds the resource path from the icon's name, so Gold loads "Item Icons/Gold".
 */
#include "game/economy/ItemIcon.h"

#include "engine/core/Asset.h"

namespace Models {

std::shared_ptr<engine::ui::Sprite> ItemIconSprite(ItemIcon icon) {
    return engine::Resources::Load<engine::ui::Sprite>("Item Icons/" + engine::EnumToString(icon));
}

}  // namespace Models
