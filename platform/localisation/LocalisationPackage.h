#pragma once
// Stand-in for the localisation package: locales (code, English name, native
// name), named font handles, and the mapping from the device's system
// language (an English language name, as the device profile reports it) to a
// locale code. Locales and fonts are plain records read from configuration.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace platform::localisation {

/// One language the game knows.
struct Locale {
    std::string code;        // identifier code, such as "en"
    std::string name;        // English name of the culture, such as "English"
    std::string nativeName;  // the culture's name in its own language

    void Describe(engine::Describer& d) {
        d.Field("code", code).Field("name", name).Field("nativeName", nativeName);
    }
};

/// A font asset of the rich-text component, known by name; empty means none.
struct FontAsset {
    std::string name;

    [[nodiscard]] bool empty() const { return name.empty(); }
    friend bool operator==(const FontAsset&, const FontAsset&) = default;
    void Describe(engine::Describer& d) { d.Field("name", name); }
};

class LocalisationPackage {
public:
    /// The locale code for a system language name ("English" -> "en"); empty
    /// when the language is unknown.
    [[nodiscard]] static std::string CodeForSystemLanguage(std::string_view systemLanguage) {
        for (const auto& [language, code] : kSystemLanguages)
            if (language == systemLanguage) return std::string(code);
        return {};
    }

private:
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSystemLanguages{
        {{"English", "en"},
         {"Turkish", "tr"},
         {"German", "de"},
         {"French", "fr"},
         {"Spanish", "es"},
         {"Italian", "it"},
         {"Portuguese", "pt"},
         {"Russian", "ru"},
         {"Japanese", "ja"},
         {"Korean", "ko"},
         {"ChineseSimplified", "zh-Hans"},
         {"ChineseTraditional", "zh-Hant"},
         {"Arabic", "ar"},
         {"Dutch", "nl"},
         {"Polish", "pl"},
         {"Indonesian", "id"}}};
};

}  // namespace platform::localisation
