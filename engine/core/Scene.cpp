/*
 * Stores objects in a slot list: Adopt appends and records the slot in the object, Release empties
 * that slot without shifting the others, and Compact closes the holes and renumbers.
 * GetRootGameObjects reads through objects(), which compacts first, so it meets no empty slot.
 */
#include "engine/core/Scene.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIndex.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, std::string path)
    : name_(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)) {}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : objects())
        if (!go->IsDestroyed() && go->transform_->parent() == nullptr) roots.emplace_back(go);
    return roots;
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

const std::vector<std::shared_ptr<GameObject>>& Scene::objects() const {
    if (gaps_ > 0) Compact();
    return objects_;
}

void Scene::Adopt(std::shared_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(go));
    detail::SceneChanged();
}

std::shared_ptr<GameObject> Scene::Release(GameObject* go) {
    // The slot is used only after the scene and range checks, and must still hold this very
    // pointer; otherwise nothing is released.
    if (!go || go->scene_ != this || go->sceneSlot_ >= objects_.size() ||
        objects_[go->sceneSlot_].get() != go)
        return {};
    auto owned = std::move(objects_[go->sceneSlot_]);
    ++gaps_;
    detail::SceneChanged();
    // Sizes count the holes: with 10 slots the sixth release compacts (12 > 10), the fifth does
    // not.
    if (2 * gaps_ > objects_.size()) Compact();
    return owned;
}

void Scene::Compact() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        objects_[i]->sceneSlot_ = kept;
        if (i != kept) objects_[kept] = std::move(objects_[i]);
        ++kept;
    }
    objects_.resize(kept);
    gaps_ = 0;
}

}  // namespace engine
