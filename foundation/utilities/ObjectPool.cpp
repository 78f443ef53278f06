/*
 * Hands out scene objects and takes them back by switching them off and on, with one list of
 * instances per template. Awake fills the lists of the start-up pools; Spawn reuses a switched-off
 * instance or appends a new copy, and also opens a list for a template it has not met. Recycling
 * touches no list: the object's own active flag is the whole record of whether it is free.
 */
#include "foundation/utilities/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/utilities/ObjectPoolExtensions.h"

namespace {
constexpr const char* kRecycleNullError = "<OBJECTPOOL> <RECYLE> Sceneobject NULL";
}

void ObjectPool::Awake() {
    for (const auto& settings : _pool) {
        if (!settings.Template) {
            engine::LogError("ObjectPool: a start-up pool of '" + name() +
                             "' has no template; skipped.");
            continue;
        }
        if (_poolDictionary.contains(settings.Template)) {
            // Each template keys one list; a second entry is a configuration error.
            engine::LogError("ObjectPool: template '" + settings.Template->name() +
                             "' is listed twice; pool start-up stops here.");
            // Pools listed before the duplicate stay filled and later ones are not made: with A,
            // B, A, C, only A and B get copies.
            return;
        }
        std::vector<ObjectRef> instances;
        for (int i = 0; i < settings.Size; ++i) {
            auto copy = engine::Instantiate(settings.Template, &transform());
            copy->SetActive(false);
            instances.push_back(copy);
        }
        _poolDictionary.insert_or_assign(settings.Template, std::move(instances));
    }
}

ObjectPool::ObjectRef ObjectPool::Spawn(const ObjectRef& original, const engine::Vector3& position,
                                        const engine::Quaternion& rotation,
                                        engine::Transform* parent) {
    if (!original) {
        engine::LogError("ObjectPool: Spawn of an absent template.");
        return {};
    }
    auto& instances = _poolDictionary[original];
    // Must come before the search, which dereferences every entry.
    std::erase_if(instances, [](const ObjectRef& r) { return !r; });
    // Takes the first match, and new copies go to the end, so the oldest free instance is picked.
    const auto free = std::find_if(instances.begin(), instances.end(),
                                   [](const ObjectRef& r) { return !r->activeSelf(); });
    if (free == instances.end()) {
        auto copy = engine::Instantiate(original, position, rotation, parent);
        // A copy of an inactive template would read as free and go to the next caller too.
        if (!copy->activeSelf()) copy->SetActive(true);
        instances.push_back(copy);
        return copy;
    }
    ObjectRef instance = *free;
    auto& t = instance->transform();
    t.SetParent(parent, true);
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Switched on last, once parent and pose are set, so it never becomes active at its old place.
    instance->SetActive(true);
    return instance;
}

// Switching off is what frees the instance for Spawn; the parent change just gathers it under the
// pool.
void ObjectPool::MoveUnderPool(engine::GameObject& object) {
    object.SetActive(false);
    object.transform().SetParent(&transform(), true);
}

void ObjectPool::Recycle(const ObjectRef& object) {
    if (!object) {
        engine::LogError(kRecycleNullError);
        return;
    }
    MoveUnderPool(*object);
    object->transform().SetPosition(engine::Vector3::zero());
}

void ObjectPool::Recycle(const ObjectRef& object, float delay) {
    StartRoutine(RecycleDelay(object, delay));
}

engine::Routine ObjectPool::RecycleDelay(ObjectRef object, float delay) {
    co_await engine::WaitSeconds(delay);
    // Checked after the wait, since the object may have been destroyed meanwhile.
    if (!object) {
        engine::LogError(kRecycleNullError);
        co_return;
    }
    MoveUnderPool(*object);
}

engine::Routine ObjectPool::Dispose(ObjectRef object, float time) {
    co_await engine::WaitSeconds(time);
    // Takes the immediate recycle, so unlike RecycleDelay the object also ends at the world
    // origin.
    ObjectPoolExtensions::Recycle(object);
}

// Keeps every list and instance; it only recycles. An inactive template is passed over with all
// its copies, and so is a copy whose own flag is on but which sits under an inactive parent.
void ObjectPool::DeleteDictionary() {
    for (auto& [original, instances] : _poolDictionary) {
        if (!original || !original->activeInHierarchy()) continue;
        for (const auto& instance : instances)
            if (instance && instance->activeInHierarchy()) Recycle(instance);
    }
}

// Returns a copy of the list, which may still hold destroyed instances until the template's next
// spawn.
std::vector<ObjectPool::ObjectRef> ObjectPool::InstancesOf(const ObjectRef& original) const {
    const auto it = _poolDictionary.find(original);
    return it == _poolDictionary.end() ? std::vector<ObjectRef>{} : it->second;
}
