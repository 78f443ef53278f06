/*
 * Turns a qualified C++ type name into its short form by recursive scanning, and feeds the scanner
 * with the demangled name of a runtime type. DynamicTypeName demangles first and then calls
 * ShortenTypeName.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine::detail {

// For "engine::Handle<game::Foo, std::vector<game::Bar>>" the result is "Handle<Foo,vector<Bar>>":
// the space after the comma is dropped as well.
std::string ShortenTypeName(std::string_view qualified) {
    // Keep only the last "::" component at template depth 0; inner template
    // arguments are shortened recursively.
    std::string out;
    int depth = 0;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') {
            if (depth == 0) {
                out = std::string(qualified.substr(segmentStart, i - segmentStart));
                const auto close = qualified.rfind('>');
                std::string inner;
                std::size_t argStart = i + 1;
                int d = 0;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (qualified[j] == '<') ++d;
                    if (qualified[j] == '>') --d;
                    // Only a comma outside nested brackets separates two arguments of this
                    // template; deeper commas are left to the recursive call.
                    if (qualified[j] == ',' && d == 0) {
                        inner += ShortenTypeName(qualified.substr(argStart, j - argStart)) + ",";
                        argStart = j + 1;
                        while (argStart < close && qualified[argStart] == ' ') ++argStart;
                    }
                }
                inner += ShortenTypeName(qualified.substr(argStart, close - argStart));
                return out + "<" + inner + ">";
            }
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ':' && depth == 0 && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            segmentStart = i + 2;
            ++i;
        }
    }
    return std::string(qualified.substr(segmentStart));
}

}  // namespace engine::detail

namespace engine {

std::string DynamicTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the mangled name is shortened instead. The returned string is a copy,
    // so it outlives the buffer.
    return detail::ShortenTypeName(status == 0 ? demangled.get() : type.name());
}

}  // namespace engine
