#include "foundation/localisation/BasicLocalizeHelper.h"

#include <utility>

#include "foundation/localisation/Linguara.h"

namespace QuorvaleGames::Localization {

BasicLocalizeHelper::BasicLocalizeHelper(std::shared_ptr<BaseDataStore> dataStore)
    : dataStore_(std::move(dataStore)) {}

bool BasicLocalizeHelper::TryGet(const std::string& key, std::string& value) const {
    if (!dataStore_) return false;
    const LocalizedTexts* texts = dataStore_->Data.Find(key);
    if (!texts) return false;
    if (texts->TryGetValue(activeLanguage, value)) return true;
    // Without a configuration there is no default language to fall back to.
    const auto config = Linguara::Config();
    if (!config || activeLanguage == config->DefaultLanguageCode) return false;
    return texts->TryGetValue(config->DefaultLanguageCode, value);
}

std::string BasicLocalizeHelper::Get(const std::string& key, const std::string& fallback) const {
    std::string value;
    return TryGet(key, value) ? value : fallback;
}

}  // namespace QuorvaleGames::Localization
