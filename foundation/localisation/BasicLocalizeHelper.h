#pragma once
// A localiser whose texts live in a data store (key -> locale code -> text)
// instead of a language file, so a language change loads nothing. A key
// without a text in the active language falls back to the configuration's
// default language. Main thread only.

#include <memory>
#include <string>

#include "foundation/localisation/DataStores.h"
#include "foundation/localisation/LocalizeHelpers.h"

namespace QuorvaleGames::Localization {

class BasicLocalizeHelper final : public BaseLocalizeHelper {
public:
    /// `dataStore` may be null: every look-up then fails.
    explicit BasicLocalizeHelper(std::shared_ptr<BaseDataStore> dataStore);

    /// The text of the active language, else of the default language; false when neither.
    bool TryGet(const std::string& key, std::string& value) const override;
    [[nodiscard]] std::string Get(const std::string& key,
                                  const std::string& fallback) const override;

    [[nodiscard]] const std::shared_ptr<BaseDataStore>& DataStore() const { return dataStore_; }

protected:
    /// The texts are already in the store.
    void LoadData(const std::string& /*code*/) override { isBusy = false; }
    void UnloadData() override {}

private:
    std::shared_ptr<BaseDataStore> dataStore_;
};

}  // namespace QuorvaleGames::Localization
