#pragma once
// Short type names ("AdhavenConfig", no namespace, no template arguments'
// namespaces) for every class, registered or not. Config assets, loggers and
// singleton objects are named after them.

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    const auto start = p.find("T = ") + 4;
    const auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
/// Drops namespaces and class qualifiers outside template brackets.
std::string ShortenTypeName(std::string_view qualified);
}  // namespace detail

template <class T>
[[nodiscard]] const std::string& TypeName() {
    static const std::string name = detail::ShortenTypeName(detail::RawTypeName<T>());
    return name;
}

/// Short name of the dynamic type of an object.
[[nodiscard]] std::string DynamicTypeName(const std::type_info& type);

}  // namespace engine
