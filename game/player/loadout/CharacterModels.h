#pragma once
// The packaged models of the player's loadout: one prefab file per character
// type at "Resources/CharacterModels/<type name>.json", and one hand model per
// weapon record at "Resources/Weapons/Models/<record name>.json" (a data
// asset cannot name a prefab, so a weapon record without a template of its
// own finds its model by name). Each file is read once per launch into a
// template under an inactive holder kept across scene loads, so the template
// never wakes; the player controller copies it. Main thread only.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Controller {

class CharacterModels {
public:
    static constexpr const char* kFolder = "CharacterModels/";

    /// The template of the model named `typeName`; empty, with an error in
    /// the log, when no such model is packaged or its file holds no object.
    [[nodiscard]] static engine::Ref<engine::GameObject> Template(const std::string& typeName);
    /// Stands `model` in for the packaged file of `typeName` for this launch
    /// (tools and tests); an empty model reads as not packaged.
    static void Override(const std::string& typeName, engine::Ref<engine::GameObject> model);
};

class WeaponModels {
public:
    static constexpr const char* kFolder = "Weapons/Models/";

    /// The hand model of the weapon record named `recordName`; empty, with an
    /// error in the log, when none is packaged.
    [[nodiscard]] static engine::Ref<engine::GameObject> Template(const std::string& recordName);
};

}  // namespace Controller
