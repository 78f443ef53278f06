#pragma once
// The component base of every view that shows localised texts. The view is
// initialised once, at its first enabling; while enabled it follows
// Linguara's language changes, and each enabling refreshes it from its
// localiser, so a view hidden during a change shows the right language when
// it comes back. After every refresh it is handed the active language's font.
//
// Fonts: the configuration names fonts by handle (FontAsset), widgets take
// engine fonts. A handle named N is the font asset at "Fonts/N" of the
// packaged resources; when none is packaged (headless runs carry no glyphs) a
// font named N is made once and shared for the run under that path, so every
// view of a language gets the same font object. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiAssets.h"
#include "foundation/localisation/LanguageConfig.h"
#include "foundation/localisation/LocalizeHelpers.h"

namespace QuorvaleGames::Localization {

class LocalizedViewBase : public engine::Component {
public:
    LocalizedViewBase() = default;
    /// A copy starts uninitialised, without a localiser.
    LocalizedViewBase(const LocalizedViewBase& other) : engine::Component(other) {}
    LocalizedViewBase& operator=(const LocalizedViewBase&) = delete;

    // ---- lifecycle ----
    /// Initialises once, follows language changes, and refreshes from the localiser.
    void OnEnable() override;
    /// Stops following language changes.
    void OnDisable() override;

    /// Records `code`, refreshes the texts, then hands over the special font
    /// when there is one; runs on every call, whether or not the code changed.
    void CheckLanguageChange(const std::string& code);

    // ---- queries ----
    [[nodiscard]] bool IsInitialized() const { return isInitialized; }
    /// The code of the last language change seen.
    [[nodiscard]] const std::string& LastLanguage() const { return activeLanguage; }

    /// Resources folder of the engine fonts that font handles name.
    static constexpr const char* kFontsFolder = "Fonts";
    /// The engine font for a font handle; null for an empty handle, a name with a
    /// path separator, or a name whose asset is not a font (both logged).
    [[nodiscard]] static engine::Ref<engine::ui::Font> ResolveFont(const FontAsset& font);

protected:
    virtual void Initialize() = 0;
    virtual void OnFontChange(const engine::Ref<engine::ui::Font>& font) = 0;
    virtual void OnLanguageChange() = 0;

    // ---- data ----
    bool isInitialized = false;
    /// Where the texts come from; set by the subclass.
    std::shared_ptr<ILocalizeHelper> localizer;
    std::string activeLanguage;
};

}  // namespace QuorvaleGames::Localization
