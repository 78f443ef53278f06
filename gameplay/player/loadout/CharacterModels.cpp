/*
 * Hands out one shared template object per character type, building it from its JSON file at the
 * first request and serving it from a cache afterwards. Overrides are consulted before that cache,
 * so a type with an override is not read from disk. The holder and both maps live in one state per
 * launch.
 */
#include "gameplay/player/loadout/CharacterModels.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"

namespace Controller {
namespace {

struct Templates {
    engine::Ref<engine::GameObject> holder;
    std::map<std::string, engine::Ref<engine::GameObject>> byName;
    // An entry with an empty reference has a meaning here: the type counts as not packaged.
    // Presence in the map decides, not the value.
    std::map<std::string, engine::Ref<engine::GameObject>> overrides;
};

engine::Transform& Holder(Templates& state) {
    if (!state.holder) {
        state.holder = engine::GameObject::Create("CharacterModelTemplates");
        state.holder->SetActive(false);
        engine::DontDestroyOnLoad(state.holder);
    }
    return state.holder->transform();
}

engine::Ref<engine::GameObject> Build(Templates& state, const std::string& typeName) {
    const std::string path = std::string(CharacterModels::kFolder) + typeName;
    const auto file = engine::Resources::ResourcesFolder() / (path + ".json");
    if (!std::filesystem::exists(file)) {
        engine::LogError("No character model is packaged for \"" + typeName + "\" (Resources/" +
                         path + ".json).");
        return {};
    }
    const auto json = engine::ReadJsonFile(file);
    if (!json) return {};
    auto& holder = Holder(state);
    // The objects are built into the holder's own scene, so the holder must exist before this
    // call.
    auto roots = engine::Engine::Get().Scenes().BuildObjects(*json, *holder.gameObject()->scene(),
                                                             "Resources/" + path + ".json");
    if (roots.empty()) {
        engine::LogError("The character model \"" + typeName + "\" holds no objects.");
        return {};
    }
    // Every root moves under the holder, although only the first is handed out as the template.
    for (const auto& root : roots) root->transform().SetParent(&holder, false);
    return engine::Ref<engine::GameObject>(roots.front());
}

}  // namespace

engine::Ref<engine::GameObject> CharacterModels::Template(const std::string& typeName) {
    auto& state = engine::ResetOnce::Static<Templates>();
    if (const auto it = state.overrides.find(typeName); it != state.overrides.end()) {
        if (!it->second)
            engine::LogError("No character model is packaged for \"" + typeName + "\".");
        return it->second;
    }
    auto& slot = state.byName[typeName];
    // A failed build leaves the slot empty, so the next request tries the file again and logs its
    // error again.
    if (!slot) slot = Build(state, typeName);
    return slot;
}

void CharacterModels::Override(const std::string& typeName, engine::Ref<engine::GameObject> model) {
    engine::ResetOnce::Static<Templates>().overrides[typeName] = std::move(model);
}

}  // namespace Controller
