#pragma once
// One target counter of the HUD: a kind's icon, how many targets of the kind
// the level holds and how many are destroyed, and a mark once every one is.
// The combat director's target counters make one per kind from a template
// and count into it. The target record and the kinds are the counters' own
// types, declared here where the HUD shows them. Main thread only.

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

enum class TargetUIs {
    Empty = 0,
    Enemy = 1,
    Heli = 2,
    Tank = 3,
    Ship = 4,
    Building = 5,
    Truck = 6,
    Car = 7,
    Air = 8,
    Train = 9,
};

constexpr auto EnumNames(TargetUIs) {
    using T = TargetUIs;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Empty, "Empty"}, E{T::Enemy, "Enemy"}, E{T::Heli, "Heli"},
                      E{T::Tank, "Tank"},   E{T::Ship, "Ship"},   E{T::Building, "Building"},
                      E{T::Truck, "Truck"}, E{T::Car, "Car"},     E{T::Air, "Air"},
                      E{T::Train, "Train"}};
}

/// A target kind's counts; shared between the counters and the element.
struct Target {
    std::shared_ptr<engine::ui::Sprite> icon;
    int totalCount = 0;
    int detroyedCount = 0;
    void Describe(engine::Describer& d) {
        d.Field("icon", icon).Field("totalCount", totalCount).Field("detroyedCount", detroyedCount);
    }
};

class TargetItemElement : public engine::Component {
public:
    /// Keeps the record and kind, shows the icon and both counts, hides the
    /// complete mark, then counts this first target of the kind.
    void Set(std::shared_ptr<Target> model, TargetUIs type);
    void IncreaseTotalCount();
    /// Counts one destroyed target; the complete mark shows when all are.
    void IncreaseDestroyedCount();
    void CompletedTarget();

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Text> totalCount;
    engine::Ref<engine::ui::Text> DestroyedCount;
    engine::Ref<engine::ui::Image> targetIcon;
    engine::Ref<engine::ui::Image> DestroyedIcon;
    std::shared_ptr<Target> Model;
    TargetUIs TargetType = TargetUIs::Empty;

private:
    void ShowCounts();
};
