#pragma once
// The pool of reusable scene objects (projectiles, effects, indicators), so a
// fight does not create and destroy objects for every shot. Per template it
// keeps every instance it made, in creation order. An instance is free when
// its own active flag is off, in use when on; anything that switches it off
// frees it. The pool never destroys an instance: one destroyed by its user is
// dropped from its list on the next spawn of its template. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "foundation/utilities/SingletonBehaviour.h"

/// A start-up pool: `Size` inactive copies of `Template` made when the pool wakes.
struct PoolSettings {
    engine::Ref<engine::GameObject> Template;
    std::int32_t Size = 0;

    void Describe(engine::Describer& d) {
        d.Field("Template", Template);
        d.Field("Size", Size);
    }
};

class ObjectPool : public Utilities::SingletonBehaviour<ObjectPool> {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    /// Pool start-up: the copies of every start-up pool, made inactive under the pool.
    void Awake() override;

    // ---- spawn ----
    /// The oldest free instance of `original`, re-placed (world pose) under
    /// `parent` and switched on; or, when none is free, a new copy placed so
    /// and switched on too (an inactive template's copy included), so it is
    /// in use when returned. An absent template logs an error and spawns nothing.
    ObjectRef Spawn(const ObjectRef& original, const engine::Vector3& position,
                    const engine::Quaternion& rotation, engine::Transform* parent);
    /// Spawns the component's object; the T on the result, or none.
    template <class T>
    requires std::derived_from<T, engine::Component> engine::Ref<T> Spawn(
        const engine::Ref<T>& original, const engine::Vector3& position,
        const engine::Quaternion& rotation, engine::Transform* parent);

    // ---- recycle ----
    /// Switches the object off, parents it under the pool (world pose kept)
    /// and moves it to the world origin. Logs an error for an absent object.
    void Recycle(const ObjectRef& object);
    template <class T>
    requires std::derived_from<T, engine::Component>
    void Recycle(const engine::Ref<T>& component);
    /// Starts RecycleDelay on the pool object.
    void Recycle(const ObjectRef& object, float delay);
    /// After `delay` seconds of scaled time: switches the object off and
    /// parents it under the pool, leaving its world position as it was.
    engine::Routine RecycleDelay(ObjectRef object, float delay);
    /// A routine for the caller's own host: after `time` seconds of scaled
    /// time, recycles through the pool's single instance. Stops with its host.
    static engine::Routine Dispose(ObjectRef object, float time);
    /// Recycles every in-use instance of each template active in the hierarchy.
    void DeleteDictionary();

    // ---- inspection ----
    /// Instances made for `original`, in creation order (empty when none).
    [[nodiscard]] std::vector<ObjectRef> InstancesOf(const ObjectRef& original) const;
    [[nodiscard]] const std::vector<PoolSettings>& StartupPools() const { return _pool; }
    void SetStartupPools(std::vector<PoolSettings> pools) { _pool = std::move(pools); }

    void Describe(engine::Describer& d) override { d.Field("_pool", _pool); }

private:
    void MoveUnderPool(engine::GameObject& object);

    std::vector<PoolSettings> _pool;
    engine::OrderedMap<ObjectRef, std::vector<ObjectRef>> _poolDictionary;
};

// ---------------------------------------------------------------------------

template <class T>
requires std::derived_from<T, engine::Component> engine::Ref<T> ObjectPool::Spawn(
    const engine::Ref<T>& original, const engine::Vector3& position,
    const engine::Quaternion& rotation, engine::Transform* parent) {
    auto spawned =
        Spawn(original ? original->gameObject() : ObjectRef(), position, rotation, parent);
    return spawned ? spawned->template GetComponent<T>() : engine::Ref<T>();
}

template <class T>
requires std::derived_from<T, engine::Component>
void ObjectPool::Recycle(const engine::Ref<T>& component) {
    Recycle(component ? component->gameObject() : ObjectRef());
}
