#pragma once
// Small general helpers: an app-tagged log line, identifiers safe for code,
// and a generic-list test.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace Utilities {

class Utilities {
public:
    /// Logs "<{0}>{1}: {2}": the last dot-separated part of the bundle
    /// identifier, the component's text form and the message.
    static void Print(const engine::Ref<engine::Component>& component, std::string_view message);
    /// Every character outside a-z, A-Z, 0-9 and "_" becomes "_"; a leading
    /// digit gets "_" in front. The empty text gives "_".
    [[nodiscard]] static std::string MakeSafeForCode(std::string_view text);
    /// Whether a boxed value holds a list.
    [[nodiscard]] static bool IsGenericList(const engine::Value& object);
    /// Whether the static type is a list (std::vector).
    template <class T>
    [[nodiscard]] static constexpr bool IsGenericList(const T& /*object*/) {
        return IsVector<std::remove_cvref_t<T>>::value;
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
};

}  // namespace Utilities
