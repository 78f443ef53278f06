#pragma once
// The localisation configuration asset ("Config/LanguageConfig"): every
// locale the game knows, which of them may be selected, per-language fonts,
// and the MD5 of each packaged language file. A language file is copied into
// the data folder again whenever its configured hash changes.

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "platform/localisation/LocalisationPackage.h"

namespace QuorvaleGames::Localization {

using platform::localisation::FontAsset;
using platform::localisation::Locale;

class LanguageConfig : public engine::Asset {
public:
    // ---- queries ----
    /// The locales whose English name maps to true in ActiveLocaleSettings, in list order.
    [[nodiscard]] std::vector<Locale> ActiveLocales() const;
    /// The first locale with this code (ordinal), or null.
    [[nodiscard]] const Locale* GetLocale(const std::string& code) const;
    /// The first locale with this English name, or null.
    [[nodiscard]] const Locale* GetLocaleByName(const std::string& name) const;
    /// English names of all locales, in order (the language picker).
    [[nodiscard]] std::vector<std::string> GetLanguageNames() const;

    // ---- locales provider ----
    [[nodiscard]] const std::vector<Locale>& Locales() const { return locales; }
    void AddLocale(const Locale& locale);
    /// Removes the first locale with the same code; false when there is none.
    bool RemoveLocale(const Locale& locale);

    // ---- authoring ----
    /// Runs when the asset is edited, never when it is read: derives
    /// DefaultLanguageCode from DefaultLanguage, rebuilds ActiveLocaleSettings
    /// to one entry per locale (earlier values kept, new ones false), reports
    /// unknown SpecialFonts keys in validationError, and turns the default
    /// language on. A missing default language only sets validationError.
    void OnValidate();
    void Initialize() {}
    void CreateSampleLanguageSheet() {}

    void Describe(engine::Describer& d) override;

    // ---- data ----
    std::vector<Locale> locales;
    foundation::SerializableDictionary<std::string, bool> ActiveLocaleSettings;
    foundation::SerializableDictionary<std::string, FontAsset> SpecialFonts;
    /// Locale code -> lower-case hex MD5 of the packaged language file.
    foundation::SerializableDictionary<std::string, std::string> Md5Hashes;
    FontAsset DefaultFont;
    std::string DefaultLanguage = "English";
    std::string DefaultLanguageCode = "en";
    std::string validationError;
};

}  // namespace QuorvaleGames::Localization
