/*
 * Keeps search answers for as long as a process-wide counter stands still. Objects, Recall and
 * Remember each call Refresh first, which drops all that is stored once the counter has moved.
 * Objects then rebuilds its list on demand, while the type and tag answers come from callers
 * through Remember.
 */
#include "engine/core/SceneIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace detail {
namespace {
// Process-wide and only ever counting up: any value is a fine start after a
// relaunch, since every remembered answer compares for equality.
std::uint64_t& Version() {
    static std::uint64_t version = 1;
    return version;
}
}  // namespace

void SceneChanged() {
    ++Version();
}

std::uint64_t SceneVersion() {
    return Version();
}
}  // namespace detail

void SceneIndex::Refresh() {
    // A new index holds version 0 and the counter starts at 1, so the first call stamps the index.
    const std::uint64_t now = detail::SceneVersion();
    if (version_ == now) return;
    version_ = now;
    objects_.reset();
    byType_.clear();
    byTag_.clear();
}

std::shared_ptr<const SceneIndex::ObjectList> SceneIndex::Objects(const SceneManager& scenes) {
    Refresh();
    if (objects_) return objects_;
    auto list = std::make_shared<ObjectList>();
    // The stamp lets a holder of the list tell whether its raw pointers may still be read.
    list->version = version_;
    std::vector<GameObject*> subtree;
    for (Scene* scene : scenes.LoadedScenes()) {
        for (const auto& root : scene->GetRootGameObjects()) {
            subtree.clear();
            root->CollectSubtree(subtree);
            for (GameObject* go : subtree)
                list->entries.push_back(
                    {go, std::static_pointer_cast<GameObject>(go->shared_from_this())});
        }
    }
    objects_ = std::move(list);
    return objects_;
}

std::shared_ptr<void> SceneIndex::Recall(std::type_index type, int flavour) {
    Refresh();
    const auto it = byType_.find(TypeKey{type, flavour});
    return it == byType_.end() ? nullptr : it->second;
}

std::shared_ptr<void> SceneIndex::Recall(std::string_view tag) {
    Refresh();
    const auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : it->second;
}

void SceneIndex::Remember(std::type_index type, int flavour, std::shared_ptr<void> answer,
                          std::uint64_t madeAt) {
    Refresh();
    // A search begun at version 7 that itself creates an object ends at 8; its answer may lack
    // that object, so it is dropped.
    if (madeAt != version_) return;
    byType_.insert_or_assign(TypeKey{type, flavour}, std::move(answer));
}

void SceneIndex::Remember(std::string_view tag, std::shared_ptr<void> answer,
                          std::uint64_t madeAt) {
    Refresh();
    if (madeAt != version_) return;
    byTag_.insert_or_assign(std::string(tag), std::move(answer));
}

}  // namespace engine
