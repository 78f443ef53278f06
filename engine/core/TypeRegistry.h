#pragma once
// The explicit type registry: every type a scene, prefab or asset file can
// name registers here with its short name, in each layer's
// Register...Types(registry). No static-initialisation tricks. A duplicate
// short name is refused; a clashing type registers under a qualified name
// ("Controller.Level").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"

namespace engine {

class Asset;

struct TypeEntry {
    std::string name;
    std::type_index type = typeid(void);
    /// Components: a new default instance and its per-frame callback mask.
    std::function<std::shared_ptr<Component>()> makeComponent;
    std::function<std::shared_ptr<Component>(const Component&)> copyComponent;
    std::uint32_t callbacks = 0;
    /// Assets: a new default instance.
    std::function<std::shared_ptr<Asset>()> makeAsset;
};

class TypeRegistry {
public:
    template <class T>
    bool Register(std::string name = {});

    [[nodiscard]] const TypeEntry* Find(std::string_view name) const;
    [[nodiscard]] const TypeEntry* Find(std::type_index type) const;
    template <class T>
    [[nodiscard]] const TypeEntry* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    /// The registered name of a type, or its short name when unregistered.
    [[nodiscard]] std::string NameOf(std::type_index type) const;

private:
    bool Add(TypeEntry entry);
    std::unordered_map<std::string, TypeEntry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

template <class T>
bool TypeRegistry::Register(std::string name) {
    TypeEntry e;
    e.name = name.empty() ? TypeName<T>() : std::move(name);
    e.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        e.makeComponent = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        if constexpr (std::is_copy_constructible_v<T>) {
            e.copyComponent = [](const Component& c) {
                return std::static_pointer_cast<Component>(
                    std::make_shared<T>(static_cast<const T&>(c)));
            };
        }
        e.callbacks = CallbacksOf<T>();
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        e.makeAsset = [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); };
    }
    return Add(std::move(e));
}

}  // namespace engine
