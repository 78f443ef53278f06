#pragma once
// GameObject: a named node of a scene with a tag, a layer (0-31), an active
// flag and a list of components, the first of which is always its Transform.
// Created with GameObject::Create (into the active scene, or the persistent
// scene before the first scene loads) or by scene files and Instantiate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// A new active object with a Transform, in the active scene.
    static Ref<GameObject> Create(std::string name = "New Game Object");
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    // ---- components ----
    template <class T>
    Ref<T> AddComponent();
    /// Adds a component made elsewhere (the type registry's factories).
    Ref<Component> AddComponent(std::shared_ptr<Component> component, std::uint32_t callbacks);
    template <class T>
    [[nodiscard]] Ref<T> GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponents() const;
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] Ref<T> GetComponentInParent(bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const;

    // ---- state ----
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    /// Runs Awake/OnEnable or OnDisable for the subtree inside the call.
    void SetActive(bool active);
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer);
    [[nodiscard]] Scene* scene() const { return scene_; }

    // ---- messages (active objects only; disabled components receive them) ----
    void SendMessage(std::string_view method, const Value& argument = {},
                     bool requireReceiver = false);
    void SendMessageUpwards(std::string_view method, const Value& argument = {},
                            bool requireReceiver = false);
    void BroadcastMessage(std::string_view method, const Value& argument = {},
                          bool requireReceiver = false);

    /// This object and its descendants, depth first (engine use).
    void CollectSubtree(std::vector<GameObject*>& out);

    /// Engine use: an object must be made through Create or a scene.
    struct Token {
        explicit Token() = default;
    };
    explicit GameObject(Token);

private:
    friend class SceneManager;
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    template <class T>
    friend Ref<T> AddComponentTo(GameObject&);

    void ThrowIfGone() const { ThrowIfDestroyed(); }
    bool DeliverMessage(std::string_view method, const Value& argument);

    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    std::size_t sceneSlot_ = 0;  // where scene_ holds this object
    // activeInHierarchy as last worked out, valid at scene version activeAt_.
    mutable std::uint64_t activeAt_ = 0;
    mutable bool activeCached_ = false;
};

// ---- template members ------------------------------------------------------

namespace detail {
Ref<Component> AttachComponent(GameObject& go, std::shared_ptr<Component> c,
                               std::uint32_t callbacks);

/// Which dynamic component types are a `T`, learnt once per type: the cast
/// itself compares type names, and component lookups run many times a frame.
template <class T>
struct KindsOf {
    std::vector<std::pair<const std::type_info*, bool>> known;
};

/// `c` as a `T`, or null; the same answer as dynamic_cast.
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return &c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        const std::type_info& type = typeid(c);
        if (&type == &typeid(T)) return static_cast<T*>(&c);
        auto& known = ResetOnce::Static<KindsOf<T>>().known;
        for (const auto& [seen, isA] : known)
            if (seen == &type) return isA ? static_cast<T*>(&c) : nullptr;
        T* cast = dynamic_cast<T*>(&c);
        known.emplace_back(&type, cast != nullptr);
        return cast;
    } else {
        return dynamic_cast<T*>(&c);
    }
}

template <class T>
std::shared_ptr<T> ComponentAs(const std::shared_ptr<Component>& c) {
    T* typed = ComponentAs<T>(*c);
    return typed ? std::shared_ptr<T>(c, typed) : nullptr;
}
}  // namespace detail

template <class T>
Ref<T> GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return detail::AttachComponent(*this, std::make_shared<T>(), CallbacksOf<T>()).template As<T>();
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    ThrowIfGone();
    for (const auto& c : components_)
        if (T* typed = detail::ComponentAs<T>(*c); typed && !c->IsDestroyed())
            return Ref<T>(std::shared_ptr<T>(c, typed));
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    ThrowIfGone();
    std::vector<Ref<T>> out;
    for (const auto& c : components_)
        if (T* typed = detail::ComponentAs<T>(*c); typed && !c->IsDestroyed())
            out.emplace_back(std::shared_ptr<T>(c, typed));
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    ThrowIfGone();
    if (!includeInactive && !activeInHierarchy()) return {};
    if (auto own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
        auto go = child->gameObject();
        if (auto found = go->template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    ThrowIfGone();
    std::vector<Ref<T>> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_->children()) {
        auto found = child->gameObject()->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent(bool includeInactive) const {
    ThrowIfGone();
    for (const Transform* t = transform_; t; t = t->parent()) {
        auto go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto found = go->template GetComponent<T>()) return found;
    }
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject()->template GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject()->template GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return gameObject()->template GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject()->template GetComponents<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject()->template GetComponentsInChildren<T>(includeInactive);
}

// Reference-field rules that need the full object model.
class Asset;
template <class T>
bool FieldTraits<Ref<T>>::Slot::WantsComponent() const {
    return std::is_base_of_v<Component, T>;
}
template <class T>
bool FieldTraits<Ref<T>>::Slot::WantsAsset() const {
    return !std::is_base_of_v<Component, T> && !std::is_same_v<GameObject, T>;
}
template <class T>
std::shared_ptr<Object> FieldTraits<Ref<T>>::Slot::PickFrom(
    const std::shared_ptr<Object>& target) const {
    if (std::dynamic_pointer_cast<T>(target)) return target;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto go = std::dynamic_pointer_cast<GameObject>(target)) {
            auto c = go->template GetComponent<T>();
            return std::static_pointer_cast<Object>(c.shared());
        }
        if (auto c = std::dynamic_pointer_cast<Component>(target))
            return PickFrom(std::static_pointer_cast<Object>(c->gameObject().shared()));
    }
    return target;
}

}  // namespace engine
