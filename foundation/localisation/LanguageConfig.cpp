#include "foundation/localisation/LanguageConfig.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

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

void LanguageConfig::OnValidate() {
    try {
        const Locale* defaultLocale = GetLocaleByName(DefaultLanguage);
        if (!defaultLocale) {
            validationError = "Default Language Does Not Exist!";
            return;
        }
        validationError.clear();
        DefaultLanguageCode = defaultLocale->code;

        foundation::SerializableDictionary<std::string, bool> settings;
        for (const auto& locale : locales) {
            if (settings.ContainsKey(locale.name)) continue;
            const bool* earlier = ActiveLocaleSettings.Find(locale.name);
            settings.Set(locale.name, earlier && *earlier);
        }
        ActiveLocaleSettings = std::move(settings);

        for (const auto& font : SpecialFonts.Entries())
            if (!GetLocaleByName(font.key))
                validationError += "Font " + font.key + " does not exist\n";

        for (auto& entry : ActiveLocaleSettings.Entries()) {
            if (entry.key != DefaultLanguage || entry.value) continue;
            engine::LogWarning("Default Language Set to Active.");
            entry.value = true;
        }
    } catch (const engine::Exception& e) {
        engine::LogError(e.ToString());
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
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
