#pragma once
// The localisation library's owner of the active language. It chooses the
// language at first start (saved choice, else the device's system language,
// else the configured default), asks every localiser to follow it, and raises
// OnLanguageChange with the new code. A load hook registers the default
// service before the first scene, which starts the initialisation at once; a
// missing configuration or service makes the start fail, a missing language
// file only leaves its table empty. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LoadHooks.h"
#include "foundation/framework/AsyncSingletonBehaviour.h"
#include "foundation/localisation/LanguageConfig.h"
#include "foundation/localisation/LocalizeHelpers.h"

namespace QuorvaleGames::Localization {

using LanguageChangeEvent = engine::Event<void(const std::string&)>;

class Linguara : public Rigwright::AsyncSingletonBehaviour<Linguara> {
public:
    // ---- start ----
    /// Load hook: registers a DefaultLocalizeService as the main service.
    static void InjectDefault();
    /// Registers the sole main service and starts the initialisation.
    static void SetService(const std::string& name, std::shared_ptr<ILocalizeService> service);
    static void AddLoadHooks(engine::LoadHooks& hooks);

    // ---- language ----
    /// Saved language, else the system language's locale, else the default code.
    void InitializeDefault();
    /// False (with an Error) when no locale has this code.
    bool ChangeLanguageByCode(const std::string& code);
    static void InvokeLanguageChange(const std::string& code);
    static void InvokeLanguageChange();

    // ---- queries ----
    /// The cached configuration; loaded again on every read while absent.
    [[nodiscard]] static std::shared_ptr<LanguageConfig> Config();
    [[nodiscard]] static const std::string& ActiveLanguageCode();
    /// The active language's special font, else the default font; empty without a locale.
    [[nodiscard]] static FontAsset SpecialFont();
    [[nodiscard]] static std::vector<Locale> ActiveLocales();
    [[nodiscard]] static LanguageChangeEvent& OnLanguageChange();
    /// Every living localiser, in order of creation.
    [[nodiscard]] static const std::vector<BaseLocalizeHelper*>& ActiveHelpers();
    [[nodiscard]] const std::shared_ptr<ILocalizeService>& MainService() const {
        return mainService_;
    }

    using AsyncSingletonBehaviour::Initialize;

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    friend class BaseLocalizeHelper;
    static std::vector<BaseLocalizeHelper*>& Helpers();
    static void ResetFirstRunFolder();

    std::shared_ptr<ILocalizeService> mainService_;
};

}  // namespace QuorvaleGames::Localization
