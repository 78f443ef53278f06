/*
 * Finds translated texts by key in the string table for the active language, and fills a label
 * with a random tip through the same lookup.
 */
#include "game/flow/ui/LocalizationManager.h"

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/localisation/Linguara.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> LocalizationManager::GetLocalizationString(
    const std::string& key) const {
    return Lookup(mtable.get(), key);
}

// The two empty results differ: nullopt means the key exists but has no text in this language,
// while an empty string means the lookup failed and was logged.
std::optional<std::string> LocalizationManager::Lookup(
    const platform::localisation::StringTable* table, const std::string& key) {
    const auto& culture = engine::Culture::Current();
    const std::string wanted = culture.ToLower(key);
    const auto fail = [&key](const std::string& why) {
        engine::LogInfo("LocalizationManager: \"" + key + "\": " + why);
        return std::optional<std::string>(std::string());
    };
    if (!table) return fail("no string table");
    // Before the localisation module has chosen a language, the table's first one stands.
    const std::string& code = QuorvaleGames::Localization::Linguara::ActiveLanguageCode();
    const auto* language = code.empty()
                               ? (table->languages.empty() ? nullptr : &table->languages[0])
                               : table->Language(code);
    if (!language) return fail("no table for the current language");
    for (const auto& entry : table->shared) {
        // Case is ignored, but only the table's key is trimmed, so callers must pass theirs
        // without outer blanks. The first match wins.
        if (culture.ToLower(Trim(entry.key)) != wanted) continue;
        const auto text = language->Text(entry.id);
        if (!text) return std::nullopt;
        return Trim(*text);
    }
    return fail("no such key");
}

// A missing manager, an unknown key and a missing translation all come back as an empty string.
std::string LocalizationManager::Text(const std::string& key) {
    const auto& manager = Instance();
    if (!manager) return {};
    return manager->GetLocalizationString(key).value_or(std::string());
}

void TipManager::GetRandomTip() {
    if (TipLocalizationKeys.empty() || !tipText) return;
    // The upper bound is exclusive: five keys give 0 to 4. The check above keeps an empty list
    // from being indexed.
    const int index = engine::Random::Range(0, static_cast<int>(TipLocalizationKeys.size()));
    tipText->SetText(
        LocalizationManager::Text(TipLocalizationKeys[static_cast<std::size_t>(index)]));
}
