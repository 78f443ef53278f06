#pragma once
// The game's text lookup over one string table: shared entries (a key and a
// numeric id, the same in every language) and the current language's texts
// by id. A key matches a shared entry whose key, trimmed and lower-cased in
// the current culture, equals the asked key lower-cased (the asked key is not
// trimmed). A key with no shared entry logs the miss and reads as ""; a key
// whose id has no text in the current language reads as none. Lookups never
// throw. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"

/// One string table: shared keys and the current language's texts.
class StringTable : public engine::Asset {
public:
    struct SharedEntry {
        std::string key;
        std::int64_t id = 0;
        void Describe(engine::Describer& d) { d.Field("key", key).Field("id", id); }
    };

    void Describe(engine::Describer& d) override {
        d.Field("shared", shared).Field("texts", texts);
    }

    std::vector<SharedEntry> shared;
    foundation::SerializableDictionary<std::int64_t, std::string> texts;
};

class LocalizationManager : public Utilities::SingletonBehaviour<LocalizationManager> {
public:
    /// The localised text of `key` (see the model above).
    [[nodiscard]] std::optional<std::string> GetLocalizationString(const std::string& key) const;

    /// The lookup through the single instance, none read as "".
    [[nodiscard]] static std::string Text(const std::string& key);

    void Describe(engine::Describer& d) override { d.Field("mtable", mtable); }

    std::shared_ptr<StringTable> mtable;
};

/// White space trimmed from both ends (what a localised text is shown with).
[[nodiscard]] std::string Trimmed(std::string_view text);
