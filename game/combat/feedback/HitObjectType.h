/*
 * Gives each hit kind a fixed number and a text name, and defines two row types that pair a kind
 * with a list of assets. The enum and its name table are separate lists that have to be edited
 * together. The rows are plain holders: they do not check for duplicate kinds or empty lists, so
 * code that searches them has to decide what those mean.
 */
#pragma once
// The surface and sound kinds of a fight: every impact, shot and footstep
// sound, and the choice of impact effects, is keyed by one HitObjectType.
// SoundInfos and VFXInfos are the configuration rows keyed by it.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Managers {

// The numbers are written out, so adding or moving a line does not shift the values of the others.
enum class HitObjectType {
    Default = 0,
    Human = 1,
    Wood = 2,
    Metal = 3,
    Glass = 4,
    Baloon = 5,
    Wall = 6,
    Ground = 7,
    Rock = 8,
    Fire = 9,
    Explosion = 10,
    Building = 11,
    Tank = 12,
    Car = 13,
    Heli = 14,
    Air = 15,
    Truck = 16,
    Ship = 17,
    Train = 18,
    Head = 19,
    SniperShot = 20,
    SniperSilencedShot = 21,
    PistolShot = 22,
    PistolSilencedShot = 23,
    SwapWeapon = 24,
    footstep = 25,
};
// The argument has no name because its type alone selects this overload.
constexpr auto EnumNames(HitObjectType) {
    using E = engine::EnumEntry<HitObjectType>;
    using T = HitObjectType;
    // The array takes its size from the entries, so a kind added to the enum but not here still
    // compiles and simply has no name in the table. The strings match the enumerators letter for
    // letter, including `Baloon` and the lower-case `footstep`.
    return std::array{E{T::Default, "Default"},
                      E{T::Human, "Human"},
                      E{T::Wood, "Wood"},
                      E{T::Metal, "Metal"},
                      E{T::Glass, "Glass"},
                      E{T::Baloon, "Baloon"},
                      E{T::Wall, "Wall"},
                      E{T::Ground, "Ground"},
                      E{T::Rock, "Rock"},
                      E{T::Fire, "Fire"},
                      E{T::Explosion, "Explosion"},
                      E{T::Building, "Building"},
                      E{T::Tank, "Tank"},
                      E{T::Car, "Car"},
                      E{T::Heli, "Heli"},
                      E{T::Air, "Air"},
                      E{T::Truck, "Truck"},
                      E{T::Ship, "Ship"},
                      E{T::Train, "Train"},
                      E{T::Head, "Head"},
                      E{T::SniperShot, "SniperShot"},
                      E{T::SniperSilencedShot, "SniperSilencedShot"},
                      E{T::PistolShot, "PistolShot"},
                      E{T::PistolSilencedShot, "PistolSilencedShot"},
                      E{T::SwapWeapon, "SwapWeapon"},
                      E{T::footstep, "footstep"}};
}

/// The clips configured for one kind.
class SoundInfos {
public:
    [[nodiscard]] HitObjectType ObjectType() const { return objectType; }
    void SetObjectType(HitObjectType type) { objectType = type; }
    // Returns the row's own list, not a copy. SetClip replaces that list, so do not hold
    // references to its elements across a call to it.
    [[nodiscard]] const std::vector<std::shared_ptr<engine::AudioClip>>& Clip() const {
        return clip;
    }
    // Taken by value and moved in: a temporary is passed on without copying the list. The old
    // clips are replaced, not extended.
    void SetClip(std::vector<std::shared_ptr<engine::AudioClip>> clips) { clip = std::move(clips); }

    void Describe(engine::Describer& d) { d.Field("objectType", objectType).Field("clip", clip); }

private:
    // A row that is never given a kind counts as Default and will match a search for it.
    HitObjectType objectType = HitObjectType::Default;
    std::vector<std::shared_ptr<engine::AudioClip>> clip;
};

/// The effect templates configured for one kind.
class VFXInfos {
public:
    [[nodiscard]] HitObjectType ObjectType() const { return objectType; }
    void SetObjectType(HitObjectType type) { objectType = type; }
    // As with the clips, this is a view of the row's own list and changes when SetParticle is
    // called.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Particle() const {
        return particle;
    }
    void SetParticle(std::vector<engine::Ref<engine::GameObject>> templates) {
        particle = std::move(templates);
    }

    void Describe(engine::Describer& d) {
        d.Field("objectType", objectType).Field("particle", particle);
    }

private:
    HitObjectType objectType = HitObjectType::Default;
    // These are Refs, so the row keeps its templates alive as long as it holds them.
    std::vector<engine::Ref<engine::GameObject>> particle;
};

}  // namespace Managers
