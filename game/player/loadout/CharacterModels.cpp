/*
 * Loads model files on demand and hands out shared templates for others to copy. A request looks
 * first at the overrides (character models only), then at the cache, and a miss there builds the
 * objects from JSON and parks them under an inactive holder. Holder, cache and overrides live in
 * one shared `Templates` state.
 */
#include "game/player/loadout/CharacterModels.h"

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

// `byPath` is keyed by folder plus name, so a character and a weapon of the same name do not
// collide. In `overrides` an empty reference is a meaningful entry, distinct from having no entry.
struct Templates {
    engine::Ref<engine::GameObject> holder;
    std::map<std::string, engine::Ref<engine::GameObject>> byPath;
    std::map<std::string, engine::Ref<engine::GameObject>> overrides;
};

engine::Transform& Holder(Templates& state) {
    if (!state.holder) {
        state.holder = engine::GameObject::Create("LoadoutModelTemplates");
        // Deactivated before anything is parented to it, so that templates arrive under an
        // inactive object.
        state.holder->SetActive(false);
        engine::DontDestroyOnLoad(state.holder);
    }
    return state.holder->transform();
}

/// What a folder holds, for the log lines.
std::string KindOf(const std::string& folder) {
    return folder == WeaponModels::kFolder ? "weapon model" : "character model";
}

engine::Ref<engine::GameObject> Build(Templates& state, const std::string& folder,
                                      const std::string& name) {
    const std::string path = folder + name;
    const auto file = engine::Resources::ResourcesFolder() / (path + ".json");
    // The name may come from a save: it must not lead out of the packaged models.
    if (!engine::IsPackagedName(name) || !std::filesystem::exists(file)) {
        engine::LogError("No " + KindOf(folder) + " is packaged for \"" + name + "\" (Resources/" +
                         path + ".json).");
        return {};
    }
    const auto json = engine::ReadJsonFile(file);
    if (!json) return {};
    auto& holder = Holder(state);
    auto roots = engine::Engine::Get().Scenes().BuildObjects(*json, *holder.gameObject()->scene(),
                                                             "Resources/" + path + ".json");
    if (roots.empty()) {
        engine::LogError("The " + KindOf(folder) + " \"" + name + "\" holds no objects.");
        return {};
    }
    // Every root is parked under the holder, but the first alone is the template: in a file with
    // two roots, the second is kept and not returned.
    for (const auto& root : roots) root->transform().SetParent(&holder, false);
    return engine::Ref<engine::GameObject>(roots.front());
}

engine::Ref<engine::GameObject> Cached(Templates& state, const std::string& folder,
                                       const std::string& name) {
    auto& slot = state.byPath[folder + name];
    // A failed build leaves the slot empty, so the next request tries the file again and logs
    // again; a filled slot is returned without reading anything.
    if (!slot) slot = Build(state, folder, name);
    return slot;
}

}  // namespace

engine::Ref<engine::GameObject> CharacterModels::Template(const std::string& typeName) {
    auto& state = engine::ResetOnce::Static<Templates>();
    // An override wins even when the packaged file is already cached, and an empty one does not
    // fall back to the file.
    if (const auto it = state.overrides.find(typeName); it != state.overrides.end()) {
        if (!it->second)
            engine::LogError("No character model is packaged for \"" + typeName + "\".");
        return it->second;
    }
    return Cached(state, kFolder, typeName);
}

void CharacterModels::Override(const std::string& typeName, engine::Ref<engine::GameObject> model) {
    engine::ResetOnce::Static<Templates>().overrides[typeName] = std::move(model);
}

engine::Ref<engine::GameObject> WeaponModels::Template(const std::string& recordName) {
    return Cached(engine::ResetOnce::Static<Templates>(), kFolder, recordName);
}

}  // namespace Controller
