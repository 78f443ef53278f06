/*
 * Loads the texts of one language into a table in memory and remembers which language is active.
 * Change picks the target, marks the localiser busy and hands over to LoadData, which renews the
 * copy in the data folder when its saved hash differs from the configured one and then parses that
 * copy. Get and TryGet read the table alone, never the disk. Preferences hold the active language
 * and one hash per imported language, so both outlast a restart.
 */
#include "foundation/localisation/LocalizeHelpers.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/web/WebRequest.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/LogExtensions.h"
#include "foundation/text/Format.h"

namespace QuorvaleGames::Localization {
namespace {

namespace Log = QuorvaleGames::Utilities::Extensions;

// A failure is logged and the caller carries on; a folder that is really missing shows up again as
// a failed write or read.
void EnsureFolder(const std::filesystem::path& folder) {
    if (const auto error = engine::CreatePrivateFolders(folder))
        engine::LogError("Cannot create " + folder.string() + ": " + error.message());
}

}  // namespace

// ---- LocalizationUtility ----

std::filesystem::path LocalizationUtility::LocalLanguagesFolder() {
    return engine::Application::streamingAssetsPath() / "Languages";
}

std::filesystem::path LocalizationUtility::PersistentLanguagesFolder() {
    return engine::Application::persistentDataPath() / "Languages";
}

std::filesystem::path LocalizationUtility::LocalLanguageFilePath(const std::string& code) {
    return LocalLanguagesFolder() / (code + ".txt");
}

std::filesystem::path LocalizationUtility::PersistentLanguageFilePath(const std::string& code) {
    return PersistentLanguagesFolder() / (code + ".txt");
}

// The code fills the {0} of the pattern, so "de" is stored under StoredPrefsLangImported_de and
// each language keeps a hash of its own.
std::string LocalizationUtility::ImportedHashKey(const std::string& code) {
    return foundation::Format(StoredPrefsLangImported, code);
}

// ---- BaseLocalizeHelper ----

BaseLocalizeHelper::BaseLocalizeHelper() {
    Linguara::Helpers().push_back(this);
}

// Linguara's list holds plain pointers, so an entry left behind here would dangle.
BaseLocalizeHelper::~BaseLocalizeHelper() {
    auto& helpers = Linguara::Helpers();
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

void BaseLocalizeHelper::InitializeDefault() {
    std::string target =
        engine::Preferences::HasKey(LocalizationUtility::PrefActiveLanguage)
            ? engine::Preferences::GetString(LocalizationUtility::PrefActiveLanguage)
            : platform::localisation::LocalisationPackage::CodeForSystemLanguage(
                  engine::Application::systemLanguage());
    Change(target);
}

// A code outside the active locales is replaced by the configured default, or by "en" without a
// configuration. With en and de active and en as default, Change("fr") loads and saves en.
void BaseLocalizeHelper::Change(const std::string& code) {
    if (code == activeLanguage) return;
    std::string target = code;
    const auto active = Linguara::ActiveLocales();
    const bool isActive =
        std::any_of(active.begin(), active.end(), [&](const Locale& l) { return l.code == code; });
    if (!isActive) {
        auto config = Linguara::Config();
        const std::string fallback = config ? config->DefaultLanguageCode : std::string("en");
        Log::Warn(*this, "Selected Language " + code +
                             " is not among active locales, resetting to default " + fallback +
                             ".");
        target = fallback;
    }
    // A request made while a load is running is dropped, not queued.
    if (isBusy) return;
    isBusy = true;
    targetLanguage = target;
    try {
        LoadData(target);
    } catch (const std::exception& e) {
        // A load must never leave the localiser busy for good.
        engine::LogException(e);
    }
    isBusy = false;
    // Comes after the load, so ActiveLanguage still names the old language while LoadData runs.
    SetActiveLanguage(target);
}

void BaseLocalizeHelper::ChangeBySystemLanguage(const std::string& systemLanguage) {
    Change(platform::localisation::LocalisationPackage::CodeForSystemLanguage(systemLanguage));
}

void BaseLocalizeHelper::SetActiveLanguage(const std::string& code) {
    if (code == activeLanguage) return;
    activeLanguage = code;
    // InitializeDefault prefers this saved code to the system language at the next start.
    engine::Preferences::SetString(LocalizationUtility::PrefActiveLanguage, code);
}

// ---- DefaultLocalizeService ----

std::string DefaultLocalizeService::Get(const std::string& key, const std::string& fallback) const {
    std::string value;
    return TryGet(key, value) ? value : fallback;
}

bool DefaultLocalizeService::TryGet(const std::string& key, std::string& value) const {
    auto it = translations.find(key);
    if (it == translations.end()) return false;
    value = it->second;
    return true;
}

// LoadData works synchronously, so there is nothing to wait for and the change is announced at
// once.
void DefaultLocalizeService::InvokeLanguageChangeWhenReady() {
    Linguara::InvokeLanguageChange();
}

void DefaultLocalizeService::LoadData(const std::string& code) {
    const auto path = LocalizationUtility::PersistentLanguageFilePath(code);
    auto config = Linguara::Config();
    // Points into the configuration, which the local config keeps alive for the comparison below.
    const std::string* expected = config ? config->Md5Hashes.Find(code) : nullptr;
    if (!expected) {
        // Without a configured hash the copy can never be trusted as current.
        Log::Error(*this, "No language file hash configured for " + code + ".");
        (void)ImportLanguage(code, "");
    } else {
        const std::string saved =
            engine::Preferences::GetString(LocalizationUtility::ImportedHashKey(code));
        // The hash is compared as plain text and serves as a version mark: saved "a1" against
        // configured "b2" copies the file again, while equal marks with the file in place skip the
        // copy.
        if (saved.empty() || saved != *expected || !std::filesystem::exists(path))
            (void)ImportLanguage(code, *expected);
    }
    EnsureFolder(LocalizationUtility::PersistentLanguagesFolder());
    // Runs whether or not the import succeeded, so an older copy can still supply the texts after
    // a failed one.
    ReadTable(path);
    isBusy = false;
}

bool DefaultLocalizeService::ImportLanguage(const std::string& code, const std::string& md5Hash) {
    EnsureFolder(LocalizationUtility::PersistentLanguagesFolder());
    const auto source = LocalizationUtility::LocalLanguageFilePath(code);
    bool written = false;
    try {
        auto operation = engine::WebRequest::Get(source.string()).Send();
        // Blocks the caller until the read ends or the limit passes; a timed-out request is
        // aborted and leaves the existing copy untouched.
        if (!operation->Wait(kImportTimeoutSeconds)) {
            operation->Abort();
            engine::LogError("Reading " + source.string() + " timed out.");
        } else if (operation->result() != engine::WebResult::Success) {
            engine::LogError("Cannot read " + source.string() + ": " + operation->error());
        } else {
            written = engine::WriteFileAtomically(
                LocalizationUtility::PersistentLanguageFilePath(code), operation->text());
            if (!written) engine::LogError("Cannot write the language file of " + code + ".");
        }
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
    // A hash saved for a failed copy would keep a stale or missing file for good.
    if (written && !md5Hash.empty())
        engine::Preferences::SetString(LocalizationUtility::ImportedHashKey(code), md5Hash);
    return written;
}

void DefaultLocalizeService::ReadTable(const std::filesystem::path& path) {
    // Emptied before the file is opened, so an unreadable file leaves no texts of the previous
    // language behind.
    translations = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(*this, "Cannot read language file " + path.string() + ".");
        return;
    }
    std::string line;
    bool first = true;
    while (std::getline(file, line)) {
        // A UTF-8 byte order mark would otherwise become part of the first key.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        first = false;
        // The stream is binary, so the carriage return of a Windows line end is still there and
        // would end up in the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        AddLine(line);
    }
}

// Expects one space on each side of the first '='. In "menu.play = Play" the sign is at 10, so the
// key is the 9 characters before the space and the text starts at 12. Later signs belong to the
// text: "a = b = c" gives "b = c".
void DefaultLocalizeService::AddLine(const std::string& line) {
    const auto split = line.find('=');
    // Blank lines and others without '=' are skipped silently. A sign at 0 leaves no key, and
    // split - 1 would wrap around.
    if (split == std::string::npos || split == 0) return;
    // substr throws when its start lies past the end, as it would for "a =", where the start is 4
    // and the size 3.
    const std::string text = split + 2 <= line.size() ? line.substr(split + 2) : std::string();
    if (text.empty()) {
        Log::Warn(*this, "Empty translation: " + line);
        return;
    }
    // emplace keeps an existing entry, so the first of two lines with the same key wins.
    translations.emplace(line.substr(0, split - 1), text);
}

}  // namespace QuorvaleGames::Localization
