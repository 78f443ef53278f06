#include "game/flow/ui/LocalizationManager.h"

#include "engine/core/Culture.h"
#include "engine/core/Log.h"

std::string Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> LocalizationManager::GetLocalizationString(const std::string& key) const {
    const auto& culture = engine::Culture::Current();
    const std::string wanted = culture.ToLower(key);
    const StringTable::SharedEntry* entry = nullptr;
    if (mtable)
        for (const auto& shared : mtable->shared)
            if (culture.ToLower(Trimmed(shared.key)) == wanted) {
                entry = &shared;
                break;
            }
    if (!entry) {
        engine::Log(engine::LogType::Log, "No localised entry for the key '" + key + "'");
        return std::string();
    }
    const std::string* text = mtable->texts.Find(entry->id);
    if (!text) return std::nullopt;
    return Trimmed(*text);
}

std::string LocalizationManager::Text(const std::string& key) {
    const auto& manager = Instance();
    if (!manager) return {};
    return manager->GetLocalizationString(key).value_or(std::string());
}
