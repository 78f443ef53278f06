#include "foundation/localisation/LanguageConfig.h"

#include <algorithm>

namespace QuorvaleGames::Localization {

std::vector<Locale> LanguageConfig::ActiveLocales() const {
    std::vector<Locale> active;
    for (const auto& locale : locales) {
        const bool* enabled = ActiveLocaleSettings.Find(locale.name);
        if (enabled && *enabled) active.push_back(locale);
    }
    return active;
}

const Locale* LanguageConfig::GetLocale(const std::string& code) const {
    auto it = std::find_if(locales.begin(), locales.end(),
                           [&](const Locale& l) { return l.code == code; });
    return it == locales.end() ? nullptr : &*it;
}

const Locale* LanguageConfig::GetLocaleByName(const std::string& name) const {
    auto it = std::find_if(locales.begin(), locales.end(),
                           [&](const Locale& l) { return l.name == name; });
    return it == locales.end() ? nullptr : &*it;
}

std::vector<std::string> LanguageConfig::GetLanguageNames() const {
    std::vector<std::string> names;
    names.reserve(locales.size());
    for (const auto& locale : locales) names.push_back(locale.name);
    return names;
}

void LanguageConfig::AddLocale(const Locale& locale) {
    if (!GetLocale(locale.code)) locales.push_back(locale);
}

bool LanguageConfig::RemoveLocale(const Locale& locale) {
    auto it = std::find_if(locales.begin(), locales.end(),
                           [&](const Locale& l) { return l.code == locale.code; });
    if (it == locales.end()) return false;
    locales.erase(it);
    return true;
}

void LanguageConfig::Describe(engine::Describer& d) {
    d.Field("locales", locales)
        .Field("ActiveLocaleSettings", ActiveLocaleSettings)
        .Field("SpecialFonts", SpecialFonts)
        .Field("Md5Hashes", Md5Hashes)
        .Field("DefaultFont", DefaultFont)
        .Field("DefaultLanguage", DefaultLanguage)
        .Field("DefaultLanguageCode", DefaultLanguageCode)
        .Field("validationError", validationError);
}

}  // namespace QuorvaleGames::Localization
