/*
 * Fills in the placement or parent a caller left out and forwards to the single pool. The shorter
 * Spawn forms end in the four-argument one, which alone calls the pool's Spawn.
 */
#include "foundation/utilities/ObjectPoolExtensions.h"

using ObjectRef = ObjectPoolExtensions::ObjectRef;

ObjectRef ObjectPoolExtensions::Spawn(const ObjectRef& original) {
    return Spawn(original, static_cast<engine::Transform*>(nullptr));
}

ObjectRef ObjectPoolExtensions::Spawn(const ObjectRef& original, const engine::Vector3& position,
                                      const engine::Quaternion& rotation) {
    return Spawn(original, position, rotation, nullptr);
}

ObjectRef ObjectPoolExtensions::Spawn(const ObjectRef& original, engine::Transform* parent) {
    // An absent template goes on to the pool, which logs it and returns none.
    if (!original)
        return Spawn(original, engine::Vector3{}, engine::Quaternion::identity(), parent);
    // Reads the world pose, so the copy appears where the template stands whatever parent it is
    // given.
    const auto& t = original->transform();
    return Spawn(original, t.position(), t.rotation(), parent);
}

ObjectRef ObjectPoolExtensions::Spawn(const ObjectRef& original, const engine::Vector3& position,
                                      const engine::Quaternion& rotation,
                                      engine::Transform* parent) {
    return ObjectPool::Instance()->Spawn(original, position, rotation, parent);
}

void ObjectPoolExtensions::Recycle(const ObjectRef& object) {
    ObjectPool::Instance()->Recycle(object);
}

// An absent object is ignored silently here, whereas Recycle passes it on and the pool logs it.
// One destroyed during the delay is still caught by the pool's routine.
void ObjectPoolExtensions::RecycleDelay(const ObjectRef& object, float delay) {
    if (!object) return;
    ObjectPool::Instance()->Recycle(object, delay);
}
