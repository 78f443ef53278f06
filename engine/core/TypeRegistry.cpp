/*
 * Keeps two maps in step, name to entry and type to name. Add tests both keys before it changes
 * either map, and lookup by type goes through the name.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

bool TypeRegistry::Add(TypeEntry entry) {
    if (byName_.contains(entry.name)) {
        LogError("TypeRegistry: the type name '" + entry.name +
                 "' is already registered; register the clashing type under a qualified name.");
        return false;
    }
    if (byType_.contains(entry.type)) return false;
    byType_.emplace(entry.type, entry.name);
    // The map key needs its own copy, because the entry, name included, is moved into the value.
    auto name = entry.name;
    byName_.emplace(std::move(name), std::move(entry));
    return true;
}

// The pointer survives later registrations: an unordered_map does not move its elements when it
// rehashes.
const TypeEntry* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

const TypeEntry* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : Find(it->second);
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string() : it->second;
}

}  // namespace engine
