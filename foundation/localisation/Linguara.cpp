#include "foundation/localisation/Linguara.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/LogExtensions.h"

namespace QuorvaleGames::Localization {
namespace {

namespace Log = QuorvaleGames::Utilities::Extensions;

struct Statics {
    LanguageChangeEvent onLanguageChange;
    std::shared_ptr<LanguageConfig> config;
    std::string activeLanguageCode;
};

Statics& Shared() {
    static auto statics = std::make_unique<Statics>();
    static engine::ResetOnce reset([] { statics = std::make_unique<Statics>(); });
    return *statics;
}

// Localisers are owned elsewhere and unregister themselves, so the list
// outlives relaunches.
std::vector<BaseLocalizeHelper*>& HelperList() {
    static std::vector<BaseLocalizeHelper*> helpers;
    return helpers;
}

}  // namespace

void Linguara::InjectDefault() {
    SetService("DefaultLocalizeService", std::make_shared<DefaultLocalizeService>());
}

void Linguara::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Linguara", [] { InjectDefault(); });
}

void Linguara::SetService(const std::string& name, std::shared_ptr<ILocalizeService> service) {
    auto self = Instance();
    if (self->mainService_) {
        Log::Error(*self, "Cannot register " + name +
                              ", localization service has already been initialized.");
        return;
    }
    self->mainService_ = std::move(service);
    Log::Debug(*self, name + " is registered as sole service Linguara");
    self->Initialize();
}

void Linguara::Initialize(Rigwright::ResultSetter setResult) {
    if (IsReady()) return;
    auto config = Config();
    if (!config) Log::Error(*this, "LanguageConfig does not exist.");
    if (!config || !mainService_) {
        setResult(Rigwright::InitializationResult::FailedToInitialize);
        return;
    }
    if (!engine::Preferences::HasKey(LocalizationUtility::StoredPrefsFirstLangInitialization))
        ResetFirstRunFolder();
    InitializeDefault();
    setResult(Rigwright::InitializationResult::Initialized);
}

void Linguara::ResetFirstRunFolder() {
    const auto folder = LocalizationUtility::PersistentLanguagesFolder();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (const auto made = engine::CreatePrivateFolders(folder))
        engine::LogError("Cannot create " + folder.string() + ": " + made.message());
    engine::Preferences::SetInt(LocalizationUtility::StoredPrefsFirstLangInitialization, 1);
}

void Linguara::InitializeDefault() {
    std::string code;
    if (engine::Preferences::HasKey(LocalizationUtility::PrefActiveLanguage)) {
        code = engine::Preferences::GetString(LocalizationUtility::PrefActiveLanguage);
    } else {
        code = platform::localisation::LocalisationPackage::CodeForSystemLanguage(
            engine::Application::systemLanguage());
        if (!Config()->GetLocale(code)) code = Config()->DefaultLanguageCode;
    }
    (void)ChangeLanguageByCode(code);
}

bool Linguara::ChangeLanguageByCode(const std::string& code) {
    auto config = Config();
    if (!config || !config->GetLocale(code)) {
        Log::Error(*this, "Cannot find a " + code + " in existing locales.");
        return false;
    }
    InvokeLanguageChange(code);
    return true;
}

void Linguara::InvokeLanguageChange(const std::string& code) {
    auto& state = Shared();
    if (state.activeLanguageCode == code) return;
    state.activeLanguageCode = code;
    // A copy: a localiser made or destroyed while loading does not upset the walk.
    const auto helpers = HelperList();
    for (auto* helper : helpers)
        if (std::find(HelperList().begin(), HelperList().end(), helper) != HelperList().end())
            helper->Change(code);
    if (auto self = Instance(); self && self->mainService_)
        self->mainService_->InvokeLanguageChangeWhenReady();
}

void Linguara::InvokeLanguageChange() {
    Shared().onLanguageChange.Invoke(Shared().activeLanguageCode);
}

std::shared_ptr<LanguageConfig> Linguara::Config() {
    auto& state = Shared();
    if (!state.config)
        state.config = engine::Resources::Load<LanguageConfig>("Config/LanguageConfig");
    return state.config;
}

const std::string& Linguara::ActiveLanguageCode() {
    return Shared().activeLanguageCode;
}

FontAsset Linguara::SpecialFont() {
    auto config = Config();
    if (!config) return {};
    const Locale* locale = config->GetLocale(ActiveLanguageCode());
    if (!locale) return {};
    if (const FontAsset* font = config->SpecialFonts.Find(locale->name)) return *font;
    return config->DefaultFont;
}

std::vector<Locale> Linguara::ActiveLocales() {
    auto config = Config();
    return config ? config->ActiveLocales() : std::vector<Locale>{};
}

LanguageChangeEvent& Linguara::OnLanguageChange() {
    return Shared().onLanguageChange;
}

const std::vector<BaseLocalizeHelper*>& Linguara::ActiveHelpers() {
    return HelperList();
}

std::vector<BaseLocalizeHelper*>& Linguara::Helpers() {
    return HelperList();
}

}  // namespace QuorvaleGames::Localization
