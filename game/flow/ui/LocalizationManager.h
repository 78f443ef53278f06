#pragma once
// The game's text lookup over the localisation package's string table, which
// nearly every screen uses to turn a key into the player's language, and the
// random tip shown on the loading cover. A key matches a table key that,
// trimmed, equals it ignoring letter case (current culture); a key the table
// lacks gives "" and a log line; a key the current language lacks gives none.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "platform/localisation/StringTable.h"

class LocalizationManager : public Utilities::SingletonBehaviour<LocalizationManager> {
public:
    /// The localised text of `key`: "" when the table lacks the key, none when
    /// the current language lacks its entry, else the text trimmed.
    [[nodiscard]] std::optional<std::string> GetLocalizationString(const std::string& key) const;
    /// As GetLocalizationString, with none read as "" (what a text widget shows).
    [[nodiscard]] static std::string Text(const std::string& key);
    /// GetLocalizationString over another table (a screen's own string table).
    [[nodiscard]] static std::optional<std::string> Lookup(
        const platform::localisation::StringTable* table, const std::string& key);

    void Describe(engine::Describer& d) override { d.Field("mtable", mtable); }

    std::shared_ptr<platform::localisation::StringTable> mtable;
};

class TipManager : public Utilities::SingletonBehaviour<TipManager> {
public:
    /// Shows a random tip in `tipText`; with no tip keys, shows none and goes on.
    void GetRandomTip();

    void Describe(engine::Describer& d) override {
        d.Field("TipLocalizationKeys", TipLocalizationKeys).Field("tipText", tipText);
    }

    std::vector<std::string> TipLocalizationKeys;
    /// The cover's tip text (the top bar's tip text in the scene).
    engine::Ref<engine::ui::Text> tipText;
};
