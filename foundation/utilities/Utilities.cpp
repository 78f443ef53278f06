/*
 * Builds an app-tagged log line, turns free text into identifier characters and tests boxed values
 * for lists; the functions are static and keep no state between calls.
 */
#include "foundation/utilities/Utilities.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/text/Format.h"
#include "foundation/utilities/EngineExtensions.h"

namespace Utilities {

void Utilities::Print(const engine::Ref<engine::Component>& component, std::string_view message) {
    const std::string id = engine::Application::identifier();
    const auto dot = id.rfind('.');
    // An identifier a.b.game gives game; one without a dot is used whole.
    const std::string app = dot == std::string::npos ? id : id.substr(dot + 1);
    engine::LogInfo(foundation::Format("<{0}>{1}: {2}", app, EngineExtensions::Text(component),
                                       std::string(message)));
}

std::string Utilities::MakeSafeForCode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        // One "_" per character, however many bytes it takes in UTF-8.
        std::size_t length = 1;
        // The lead byte alone tells how far to jump, so é1 gives _1. A stray continuation byte
        // counts as one character, and a cut-off last character jumps past the end, which the loop
        // test allows for.
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        at += length;
        const bool safe =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += safe ? static_cast<char>(c) : '_';
    }
    // 7up becomes _7up; the reserve above left room for this byte.
    if (out.empty() || (out.front() >= '0' && out.front() <= '9')) out.insert(out.begin(), '_');
    return out;
}

bool Utilities::IsGenericList(const engine::Value& object) {
    return object.Kind() == engine::ValueKind::List;
}

}  // namespace Utilities
