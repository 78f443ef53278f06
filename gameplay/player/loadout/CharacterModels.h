#pragma once
// The packaged character models, one prefab file per character type at
// "Resources/CharacterModels/<type name>.json". Each file is read once per
// launch into a template under an inactive holder kept across scene loads,
// so the template never wakes; the player controller copies it. Main thread
// only.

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

}  // namespace Controller
