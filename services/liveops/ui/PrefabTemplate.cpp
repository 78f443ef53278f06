/*
 * Keeps one hidden template of an addressable prefab and makes copies from it: Load starts
 * building it, Get returns it once that has succeeded, and Instantiate prefers a configured
 * object.
 */
#include "services/liveops/ui/PrefabTemplate.h"

#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"

namespace QuorvaleGames::Rigwright {
namespace {

struct Holder {
    engine::Ref<engine::GameObject> object;
};

/// The inactive, persistent parent of every template of this launch.
engine::Transform& TemplateHolder() {
    auto& holder = engine::ResetOnce::Static<Holder>().object;
    if (!holder) {
        holder = engine::GameObject::Create("PrefabTemplates");
        // Switched off before any template is parented here, so templates stay inactive in the
        // scene.
        holder->SetActive(false);
        engine::DontDestroyOnLoad(holder);
    }
    return holder->transform();
}

}  // namespace

void PrefabTemplate::Load(const std::string& address) {
    // Later calls do nothing, even with another address or after a failed load.
    if (address.empty() || handle_) return;
    handle_ = engine::Addressables::InstantiateAsync(address, &TemplateHolder());
}

engine::Ref<engine::GameObject> PrefabTemplate::Get() const {
    if (!handle_ || handle_->Status() != engine::AsyncOperationStatus::Succeeded) return {};
    return handle_->Result();
}

engine::Ref<engine::GameObject> PrefabTemplate::Instantiate(
    const engine::Ref<engine::GameObject>& configured) const {
    if (configured) return engine::Instantiate(configured);
    if (auto built = Get()) return engine::Instantiate(built);
    return {};
}

}  // namespace QuorvaleGames::Rigwright
