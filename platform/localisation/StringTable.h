#pragma once
// Stand-in for the localisation package's string table: shared entries (a key
// and a numeric id each, the same for every language) and, per language
// code, the localised texts by id. A data asset, authored as JSON:
//   {"shared": [{"key": "Level", "id": 1}],
//    "languages": [{"code": "en", "entries": [{"id": 1, "text": "LEVEL"}]}]}

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace platform::localisation {

struct SharedTableEntry {
    std::string key;
    std::int64_t id = 0;
    void Describe(engine::Describer& d) { d.Field("key", key).Field("id", id); }
};

struct TableEntry {
    std::int64_t id = 0;
    std::string text;
    void Describe(engine::Describer& d) { d.Field("id", id).Field("text", text); }
};

struct LanguageTable {
    std::string code;
    std::vector<TableEntry> entries;
    void Describe(engine::Describer& d) { d.Field("code", code).Field("entries", entries); }

    /// The text of `id`; none when this language has no entry for it.
    [[nodiscard]] std::optional<std::string> Text(std::int64_t id) const {
        for (const auto& entry : entries)
            if (entry.id == id) return entry.text;
        return std::nullopt;
    }
};

class StringTable : public engine::Asset {
public:
    /// The texts of one language, or null when the table has none for it.
    [[nodiscard]] const LanguageTable* Language(const std::string& code) const {
        for (const auto& language : languages)
            if (language.code == code) return &language;
        return nullptr;
    }

    void Describe(engine::Describer& d) override {
        d.Field("shared", shared).Field("languages", languages);
    }

    std::vector<SharedTableEntry> shared;
    std::vector<LanguageTable> languages;
};

}  // namespace platform::localisation
