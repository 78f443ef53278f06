/*
 * Ties a view's enabled state to the language event and turns font handles into engine fonts.
 * Enabling and language events both end in CheckLanguageChange, which refreshes the texts first
 * and the font second through the subclass's overrides.
 */
#include "foundation/localisation/LocalizedViewBase.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Asset.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/LogExtensions.h"

namespace QuorvaleGames::Localization {
namespace {

namespace Log = QuorvaleGames::Utilities::Extensions;

}  // namespace

void LocalizedViewBase::OnEnable() {
    if (!isInitialized) {
        // Set before the call, so an enabling nested inside Initialize does not initialise again.
        isInitialized = true;
        Initialize();
    }
    Linguara::OnLanguageChange() +=
        LanguageChangeEvent::Handler(this, &LocalizedViewBase::CheckLanguageChange);
    // Initialize has to set localizer before this point. Changes announced while the view was
    // disabled never reached it, so it catches up here.
    if (localizer)
        CheckLanguageChange(localizer->ActiveLanguage());
    else
        Log::Error(*this, "localizer is null.");
}

void LocalizedViewBase::OnDisable() {
    // The handler is matched by object and method, so this pair must stay the same as in OnEnable.
    Linguara::OnLanguageChange() -=
        LanguageChangeEvent::Handler(this, &LocalizedViewBase::CheckLanguageChange);
}

void LocalizedViewBase::CheckLanguageChange(const std::string& code) {
    activeLanguage = code;
    OnLanguageChange();
    const FontAsset font = Linguara::SpecialFont();
    // With no special font the widgets keep the font they have.
    if (!font.empty()) OnFontChange(ResolveFont(font));
}

engine::Ref<engine::ui::Font> LocalizedViewBase::ResolveFont(const FontAsset& font) {
    if (font.empty()) return {};
    // A handle names a font inside the fonts folder, never a path to another asset.
    if (font.name.find_first_of("/\\") != std::string::npos) {
        engine::LogError("Font " + font.name + " is not a font name.");
        return {};
    }
    const std::string path = std::string(kFontsFolder) + "/" + font.name;
    auto asset = engine::Resources::LoadAsset(path, &typeid(engine::ui::Font));
    if (auto packaged = std::dynamic_pointer_cast<engine::ui::Font>(asset)) return packaged;
    if (asset) {
        engine::LogError("Font " + font.name + " names an asset that is not a font.");
        return {};
    }
    auto made = std::make_shared<engine::ui::Font>(font.name);
    // Registered under the path that LoadAsset reads above: the first request for "Title" makes
    // "Fonts/Title", and the next one finds that same object.
    engine::Resources::Add(path, made);
    return made;
}

}  // namespace QuorvaleGames::Localization
