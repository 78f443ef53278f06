#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, std::string path)
    : name_(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)) {}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> roots;
    for (const auto& go : objects_)
        if (!go->IsDestroyed() && go->transform_->parent() == nullptr) roots.emplace_back(go);
    return roots;
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

void Scene::Adopt(std::shared_ptr<GameObject> go) {
    go->scene_ = this;
    objects_.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [go](const auto& p) { return p.get() == go; });
    if (it == objects_.end()) return {};
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace engine
