#pragma once
// A loaded scene: the objects of one scene file (or created while it was the
// active scene), owned here in creation order. The persistent scene holds the
// objects marked DontDestroyOnLoad and those created before the first scene.
// Adopting and releasing an object cost constant time (amortised), so tearing
// down a scene of n objects is linear in n.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    [[nodiscard]] bool IsPersistent() const { return buildIndex_ == kPersistentIndex; }
    /// Root objects in order.
    [[nodiscard]] std::vector<Ref<GameObject>> GetRootGameObjects() const;
    [[nodiscard]] int rootCount() const;
    /// Every object, creation order. Invalidated by Adopt and Release.
    [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& objects() const;

    static constexpr int kPersistentIndex = -1;

    // ---- engine side: ownership moves between scenes ----
    void Adopt(std::shared_ptr<GameObject> go);
    /// Empty when `go` is not held here.
    std::shared_ptr<GameObject> Release(GameObject* go);

private:
    friend class SceneManager;

    /// Closes the gaps Release leaves, keeping the order.
    void Compact() const;

    std::string name_;
    int buildIndex_;
    std::string path_;
    bool loaded_ = true;
    // A released object leaves an empty slot; the slots close up once they
    // outnumber the objects, or when the list is read. Each object knows its slot.
    mutable std::vector<std::shared_ptr<GameObject>> objects_;
    mutable std::size_t gaps_ = 0;
};

}  // namespace engine
