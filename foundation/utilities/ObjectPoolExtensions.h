/*
 * Offers the same four Spawn shapes twice, once for objects and once for components, so callers
 * can keep the type they hold. In both families the shorter shapes add defaults and call the full
 * one, which hands over to the pool. The component family is defined here because it consists of
 * templates; the object family is compiled separately.
 */
#pragma once
// Short forms of the pool's operations for every caller; each goes through
// ObjectPool::Instance(). Forms without a placement use the template's own
// world position and rotation; forms without a parent spawn at the root.

#include "foundation/utilities/ObjectPool.h"

class ObjectPoolExtensions {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static ObjectRef Spawn(const ObjectRef& original);
    static ObjectRef Spawn(const ObjectRef& original, const engine::Vector3& position,
                           const engine::Quaternion& rotation);
    static ObjectRef Spawn(const ObjectRef& original, engine::Transform* parent);
    static ObjectRef Spawn(const ObjectRef& original, const engine::Vector3& position,
                           const engine::Quaternion& rotation, engine::Transform* parent);

    // Returns the T found on the spawned object, or none when the spawn gives no object. The
    // template component must exist, because its transform is read before the pool is reached.
    template <class T>
    requires std::derived_from<T, engine::Component>
    static engine::Ref<T> Spawn(const engine::Ref<T>& original);
    // Reads nothing from the template, so an absent one reaches the pool, which logs it and
    // returns none.
    template <class T>
    requires std::derived_from<T, engine::Component>
    static engine::Ref<T> Spawn(const engine::Ref<T>& original, const engine::Vector3& position,
                                const engine::Quaternion& rotation);
    // The pose is still the template's world pose, not one relative to `parent`; the template
    // component must exist here too.
    template <class T>
    requires std::derived_from<T, engine::Component>
    static engine::Ref<T> Spawn(const engine::Ref<T>& original, engine::Transform* parent);
    // The full component form, in which the three shorter ones end.
    template <class T>
    requires std::derived_from<T, engine::Component>
    static engine::Ref<T> Spawn(const engine::Ref<T>& original, const engine::Vector3& position,
                                const engine::Quaternion& rotation, engine::Transform* parent);

    // Takes effect at once: the object is switched off, put under the pool and moved to the world
    // origin.
    static void Recycle(const ObjectRef& object);
    /// Only for an object that still exists: the pool's delayed recycle; else nothing.
    static void RecycleDelay(const ObjectRef& object, float delay);
};

// ---------------------------------------------------------------------------

template <class T>
requires std::derived_from<T, engine::Component> engine::Ref<T> ObjectPoolExtensions::Spawn(
    const engine::Ref<T>& original) {
    const auto& t = original->transform();
    return Spawn(original, t.position(), t.rotation(), nullptr);
}

template <class T>
requires std::derived_from<T, engine::Component> engine::Ref<T> ObjectPoolExtensions::Spawn(
    const engine::Ref<T>& original, const engine::Vector3& position,
    const engine::Quaternion& rotation) {
    return Spawn(original, position, rotation, nullptr);
}

template <class T>
requires std::derived_from<T, engine::Component> engine::Ref<T> ObjectPoolExtensions::Spawn(
    const engine::Ref<T>& original, engine::Transform* parent) {
    const auto& t = original->transform();
    return Spawn(original, t.position(), t.rotation(), parent);
}

template <class T>
requires std::derived_from<T, engine::Component> engine::Ref<T> ObjectPoolExtensions::Spawn(
    const engine::Ref<T>& original, const engine::Vector3& position,
    const engine::Quaternion& rotation, engine::Transform* parent) {
    // Picks the pool's component overload, which spawns the component's whole game object and then
    // looks up T on the result.
    return ObjectPool::Instance()->Spawn(original, position, rotation, parent);
}
