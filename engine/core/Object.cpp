/*
 * Gives each object an instance id from one atomic counter, and throws when engine members are
 * used on an object already marked destroyed.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/TypeName.h"

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1)) {}
// Only the name is copied: the copy draws its own id and starts undestroyed.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(),
      name_(other.name_),
      instanceId_(nextInstanceId.fetch_add(1)) {}
Object::~Object() = default;

std::string Object::GetTypeName() const {
    return DynamicTypeName(typeid(*this));
}

void Object::ThrowIfDestroyed() const {
    if (destroyed_)
        throw MissingReferenceException(
            "The object of type '" + GetTypeName() +
            "' has been destroyed but you are still trying to access it.");
}

}  // namespace engine
