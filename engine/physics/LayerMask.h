#pragma once
// Layers 0-31 by name, as the project settings list them ("layers"). Layer 2
// is "Ignore Raycast": default queries skip it. Names are read when physics
// installs at launch; with no settings the built-in names apply.

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Every layer but 2 ("Ignore Raycast").
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);
inline constexpr int kAllLayers = ~0;

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    /// The layer of a name, or -1 when no layer has that name.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when it has none (or is outside 0-31).
    [[nodiscard]] static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    requires(sizeof...(Names) > 0 && (std::is_convertible_v<const Names&, std::string_view> && ...))
        [[nodiscard]] static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace engine
