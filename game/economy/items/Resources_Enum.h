#pragma once
// The six resource counters beside the coins, and the shape of their change
// events: (kind, signed amount). Each screen or manager that changes a
// counter owns one static event of this shape (StaticResourceEvent); the
// resources manager applies them all. The member names are part of the saved
// keys ("Resource_" + name), so `FighterBagde` keeps its spelling.

#include <array>
#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/StaticRegistry.h"

namespace Managers {

enum class Resources_Enum : std::int32_t {
    Money = 0,
    Gold = 1,
    FighterBagde = 2,
    WeaponPart = 3,
    Plaster = 4,
    Ticket = 5,
};

constexpr auto EnumNames(Resources_Enum) {
    using E = engine::EnumEntry<Resources_Enum>;
    return std::array{E{Resources_Enum::Money, "Money"},
                      E{Resources_Enum::Gold, "Gold"},
                      E{Resources_Enum::FighterBagde, "FighterBagde"},
                      E{Resources_Enum::WeaponPart, "WeaponPart"},
                      E{Resources_Enum::Plaster, "Plaster"},
                      E{Resources_Enum::Ticket, "Ticket"}};
}

/// (kind, signed amount: negative to spend).
using ResourceEvent = engine::Event<void(Resources_Enum, int)>;

/// The static resource-change event `Slot` of `Owner`, cleared at every launch.
template <class Owner, int Slot = 0>
[[nodiscard]] ResourceEvent& StaticResourceEvent() {
    static ResourceEvent event;
    static const engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

}  // namespace Managers
