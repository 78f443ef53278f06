#pragma once
// The shot-information panels of the HUD: the distance panel, the panel that
// names a struck vehicle's kind for about three seconds (two of real time,
// then one of game time, so a pause in that last second keeps it up), and the
// target panel other screens hide while they show. It also holds the best
// shot distance the victory screen shows, loaded from the saved profile.
// distanceGUI is the one instance, set when the component starts.
// Main thread only.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/runtime/SerializableDictionary.h"

/// What the information panel shows for one part (shown verbatim).
struct Informations {
    std::shared_ptr<engine::ui::Sprite> Icon;
    std::string info;
    engine::Color bg;
    void Describe(engine::Describer& d) {
        d.Field("Icon", Icon).Field("info", info).Field("bg", bg);
    }
};

class DistanceGUIManager : public engine::Component {
public:
    enum class missionInfoState {
        Hostage = 0,
        Chest = 1,
        Trap = 2,
        ArmorEnemy = 3,
        PrisonEnemy = 4,
        Car = 5,
        Heli = 6,
        Building = 7,
        Tank = 8,
        Air = 9,
        Ship = 10,
        Train = 11,
        None = 12,
    };

    /// The started instance, or none.
    [[nodiscard]] static engine::Ref<DistanceGUIManager>& distanceGUI();

    /// Shows the information panel for `part` for about three seconds; a part
    /// without a record shows what the panel showed before.
    void InfoPanelControl(missionInfoState part);

    void Start() override;
    void Describe(engine::Describer& d) override;

    float BestDistance = 0.0f;
    engine::Ref<engine::GameObject> DistancePanel;
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::ui::Image> infoImage;
    engine::Ref<engine::ui::Text> infoText;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::GameObject> targetPanel;
    foundation::SerializableDictionary<missionInfoState, Informations> infoPart;

private:
    engine::Routine ShowInfo(missionInfoState part);
    engine::Routine HideAfterGameSecond();
};

constexpr auto EnumNames(DistanceGUIManager::missionInfoState) {
    using S = DistanceGUIManager::missionInfoState;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Hostage, "Hostage"},
                      E{S::Chest, "Chest"},
                      E{S::Trap, "Trap"},
                      E{S::ArmorEnemy, "ArmorEnemy"},
                      E{S::PrisonEnemy, "PrisonEnemy"},
                      E{S::Car, "Car"},
                      E{S::Heli, "Heli"},
                      E{S::Building, "Building"},
                      E{S::Tank, "Tank"},
                      E{S::Air, "Air"},
                      E{S::Ship, "Ship"},
                      E{S::Train, "Train"},
                      E{S::None, "None"}};
}
