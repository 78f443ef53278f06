#pragma once
// Shared set-up for the localisation tests: an in-memory language
// configuration and a localiser service whose tables are given by the test.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "foundation/Foundation.h"
#include "foundation/localisation/Linguara.h"
#include "support/EngineTest.h"

namespace localisation_test {

using QuorvaleGames::Localization::LanguageConfig;
using QuorvaleGames::Localization::Linguara;

/// English, Turkish (special font), French (active, no special font) and
/// German (inactive); English is the default.
inline std::shared_ptr<LanguageConfig> MakeConfig() {
    auto config = std::make_shared<LanguageConfig>();
    config->locales = {{"en", "English", "English"},
                       {"tr", "Turkish", "Türkçe"},
                       {"fr", "French", "Français"},
                       {"de", "German", "Deutsch"}};
    config->ActiveLocaleSettings = {
        {"English", true}, {"Turkish", true}, {"French", true}, {"German", false}};
    config->SpecialFonts = {{"Turkish", {"Turkish SDF"}}};
    config->DefaultFont = {"Default SDF"};
    return config;
}

/// A main service over tables the test fills: language code -> key -> text.
class TableService final : public QuorvaleGames::Localization::BaseLocalizeHelper,
                           public QuorvaleGames::Localization::ILocalizeService {
public:
    using Tables = std::map<std::string, std::map<std::string, std::string>>;
    explicit TableService(Tables tables) : tables_(std::move(tables)) {}

    [[nodiscard]] std::string Get(const std::string& key,
                                  const std::string& fallback) const override {
        std::string value;
        return TryGet(key, value) ? value : fallback;
    }
    bool TryGet(const std::string& key, std::string& value) const override {
        auto table = tables_.find(loaded_);
        if (table == tables_.end()) return false;
        auto it = table->second.find(key);
        if (it == table->second.end()) return false;
        value = it->second;
        return true;
    }
    void InvokeLanguageChangeWhenReady() override { Linguara::InvokeLanguageChange(); }

protected:
    void LoadData(const std::string& code) override {
        loaded_ = code;
        isBusy = false;
    }
    void UnloadData() override {}

private:
    Tables tables_;
    std::string loaded_;
};

class LocalisationTest : public testing_support::EngineTest {
protected:
    /// Launches with the foundation types and `config` as "Config/LanguageConfig".
    void LaunchWith(std::shared_ptr<LanguageConfig> config = MakeConfig()) {
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            foundation::RegisterFoundationTypes(types);
        });
        engine::Resources::Add("Config/LanguageConfig", std::move(config));
    }
};

}  // namespace localisation_test
