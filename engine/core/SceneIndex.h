#pragma once
// SceneIndex: what the scene searches (every object in visiting order, finds
// by component type and by tag) remember between changes, so a search made
// every frame costs a lookup while nothing moves. Every change that can alter
// a search's answer (an object made, adopted, released or destroyed; a
// component added or destroyed; a parent, sibling order, active flag or tag
// set; a scene loaded or unloaded) calls detail::SceneChanged(), which moves
// the scene version on; a remembered answer is used only at the version it
// was made at. Answers hold weak handles, so remembering keeps nothing alive.
// Main thread only; one per scene manager.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class SceneManager;

namespace detail {
/// Moves the scene version on; call after the change is made.
void SceneChanged();
/// The current scene version (never 0).
[[nodiscard]] std::uint64_t SceneVersion();
}  // namespace detail

class SceneIndex {
public:
    /// One object in visiting order. `object` may be read only while the
    /// scene version is the list's own; after a change, lock `owner`.
    struct Entry {
        GameObject* object;
        std::weak_ptr<GameObject> owner;
    };
    struct ObjectList {
        std::uint64_t version = 0;
        std::vector<Entry> entries;
    };

    /// Every object of the loaded scenes, inactive ones included, depth first
    /// in scene and creation order. The list stays valid to iterate after
    /// later changes (it is shared), but then describes the scene as it was.
    [[nodiscard]] std::shared_ptr<const ObjectList> Objects(const SceneManager& scenes);

    /// A remembered answer of the search `key` (a component type with a
    /// flavour, or a tag), or empty when none is remembered at this version.
    [[nodiscard]] std::shared_ptr<void> Recall(std::type_index type, int flavour);
    [[nodiscard]] std::shared_ptr<void> Recall(std::string_view tag);
    /// Keeps `answer`, found by a search that began at scene version
    /// `madeAt`; an answer that the scene has moved on from is dropped.
    void Remember(std::type_index type, int flavour, std::shared_ptr<void> answer,
                  std::uint64_t madeAt);
    void Remember(std::string_view tag, std::shared_ptr<void> answer, std::uint64_t madeAt);

private:
    struct TypeKey {
        std::type_index type;
        int flavour;
        bool operator==(const TypeKey&) const = default;
    };
    struct TypeKeyHash {
        std::size_t operator()(const TypeKey& k) const {
            return k.type.hash_code() * 31u + static_cast<std::size_t>(k.flavour);
        }
    };
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    /// Forgets every answer made at an older version.
    void Refresh();

    std::uint64_t version_ = 0;
    std::shared_ptr<const ObjectList> objects_;
    std::unordered_map<TypeKey, std::shared_ptr<void>, TypeKeyHash> byType_;
    std::unordered_map<std::string, std::shared_ptr<void>, TagHash, std::equal_to<>> byTag_;
};

}  // namespace engine
