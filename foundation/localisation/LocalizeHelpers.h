#pragma once
// Localisers: each keeps the text table of one language and follows the
// language that Linguara requests. The default service reads one plain-text
// file per language ("<code>.txt", lines of key " = " text), copied from the
// packaged Languages folder into the data folder once per configured hash.
// Every localiser registers itself with Linguara while it lives. Main thread only.

#include <filesystem>
#include <string>
#include <unordered_map>

namespace QuorvaleGames::Localization {

class ILocalizeHelper {
public:
    virtual ~ILocalizeHelper() = default;
    [[nodiscard]] virtual std::string ActiveLanguage() const = 0;
    virtual void InitializeDefault() = 0;
    virtual void Change(const std::string& languageCode) = 0;
    virtual void ChangeBySystemLanguage(const std::string& systemLanguage) = 0;
    [[nodiscard]] virtual std::string Get(const std::string& key,
                                          const std::string& fallback) const = 0;
    virtual bool TryGet(const std::string& key, std::string& value) const = 0;
};

class ILocalizeService : public virtual ILocalizeHelper {
public:
    virtual void InvokeLanguageChangeWhenReady() = 0;
};

/// Folders and saved keys of the language files.
struct LocalizationUtility {
    static constexpr const char* PrefActiveLanguage = "PrefActiveLanguage";
    static constexpr const char* StoredPrefsLangImported = "StoredPrefsLangImported_{0}";
    static constexpr const char* StoredPrefsFirstLangInitialization =
        "StoredPrefsFirstLangInitialization";

    [[nodiscard]] static std::filesystem::path LocalLanguagesFolder();
    [[nodiscard]] static std::filesystem::path PersistentLanguagesFolder();
    [[nodiscard]] static std::filesystem::path LocalLanguageFilePath(const std::string& code);
    [[nodiscard]] static std::filesystem::path PersistentLanguageFilePath(const std::string& code);
    [[nodiscard]] static std::string ImportedHashKey(const std::string& code);
};

class BaseLocalizeHelper : public virtual ILocalizeHelper {
public:
    BaseLocalizeHelper();
    ~BaseLocalizeHelper() override;
    BaseLocalizeHelper(const BaseLocalizeHelper&) = delete;
    BaseLocalizeHelper& operator=(const BaseLocalizeHelper&) = delete;

    [[nodiscard]] std::string ActiveLanguage() const override { return activeLanguage; }
    /// Saved language, else the system language's code (Change applies the default).
    void InitializeDefault() override;
    /// Loads `code` (the default language when it is not active); no-op while busy.
    void Change(const std::string& code) override;
    void ChangeBySystemLanguage(const std::string& systemLanguage) override;
    [[nodiscard]] bool IsBusy() const { return isBusy; }

protected:
    /// Loads the table of `code`; must clear isBusy whatever happens.
    virtual void LoadData(const std::string& code) = 0;
    virtual void UnloadData() = 0;
    void SetActiveLanguage(const std::string& code);

    std::string activeLanguage;
    std::string targetLanguage;
    bool isBusy = false;
};

class DefaultLocalizeService final : public BaseLocalizeHelper, public ILocalizeService {
public:
    /// Real seconds a packaged file read may take before the import gives up.
    static constexpr double kImportTimeoutSeconds = 10.0;

    [[nodiscard]] std::string Get(const std::string& key,
                                  const std::string& fallback) const override;
    bool TryGet(const std::string& key, std::string& value) const override;
    void InvokeLanguageChangeWhenReady() override;

    /// Copies the packaged file of `code` into the data folder; the hash is
    /// saved only when the copy was written. False when nothing was copied.
    bool ImportLanguage(const std::string& code, const std::string& md5Hash);
    [[nodiscard]] std::size_t Count() const { return translations.size(); }

protected:
    void LoadData(const std::string& code) override;
    void UnloadData() override {}

private:
    void ReadTable(const std::filesystem::path& path);
    void AddLine(const std::string& line);

    std::unordered_map<std::string, std::string> translations;
};

}  // namespace QuorvaleGames::Localization
