// The two backings of Hoardly: a saved-preference key and a file.

#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "foundation/storage/Hoardly.h"
#include "foundation/storage/crypto/Crypto.h"

namespace QuorvaleGames::HoardlyModule {

namespace {

// Shared by both backings, which log it as plain information: an absent save is a normal first
// start, not an error.
constexpr std::string_view kNoSaveFile = "Hoardly : No save file found. Creating new one.";

// The view points into `bytes` and copies nothing, so it holds only while that buffer lives and
// keeps its size. Save keeps its record in a local for that reason.
std::string_view AsText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// --- preferences ------------------------------------------------------------------------

HoardlyPreferences::HoardlyPreferences(std::string id, HoardlyErrorHandler onError, bool autoSave,
                                       PassPhrase phrase)
    : Hoardly(std::move(id), std::move(onError), autoSave, std::move(phrase)) {
    // The `id` parameter has been moved into the base by now, so the stored id is read through
    // this->id().
    std::string text = engine::Preferences::GetString(this->id());
    // Empty text alone does not prove that the key is absent, so the saved value's type is looked
    // at before this counts as a first start.
    if (text.empty()) {
        // A number under the key is a record of another kind, not a missing one.
        if (auto saved = engine::Preferences::GetSaved(this->id());
            saved && !std::holds_alternative<std::string>(*saved)) {
            unreadableRecord_ = std::move(*saved);
            LoadUnreadable("InvalidCastException: The record under '" + this->id() +
                           "' in prefs.json is a number, not Base-64 text.");
            return;
        }
        engine::LogInfo(std::string(kNoSaveFile));
        return;
    }
    const auto record = foundation::crypto::Base64Decode(text);
    if (!record) {
        // The text is held exactly as it was stored, so that KeepAside can later write back the
        // same characters.
        unreadableRecord_ = std::move(text);
        LoadUnreadable("FormatException: The input is not a valid Base-64 string.");
        return;
    }
    // When decoding works but Load refuses the bytes, it is still the original Base-64 text that
    // is held, not the decoded form.
    if (!Load(*record)) unreadableRecord_ = std::move(text);
}

HoardlyPreferences::~HoardlyPreferences() {
    if (SavePending()) Save();
}

void HoardlyPreferences::Save() {
    // StoreRecord only hands the record to Preferences; the flush is a separate step, skipped when
    // nothing was stored.
    if (StoreRecord()) engine::Preferences::Save();
}

void HoardlyPreferences::SaveAtFrameEnd(Urgency urgency) {
    // The record is stored whatever the urgency; only the checkpoint request depends on it, so the
    // order of the two conditions matters.
    if (StoreRecord() && urgency == Urgency::ThisFrame) engine::Preferences::UrgentCheckpoint();
}

bool HoardlyPreferences::StoreRecord() {
    ClearPendingSave();
    const Bytes record = ToEncryptedBytes(Values());
    // The empty test comes first, so the old unreadable record is not moved aside when there is no
    // new record to take its place.
    if (record.empty() || !KeepAsideBeforeOverwrite()) return false;
    engine::Preferences::SetString(id(), foundation::crypto::Base64Encode(record));
    return true;
}

// Writes the held value under the corrupt key in the type it was read with, text or number, and
// leaves an empty string in its place. There is no failing path here, unlike in the file backing.
bool HoardlyPreferences::KeepAside() {
    // Written together with the new record by the same flush.
    engine::Preferences::SetSaved(CorruptKey(), std::exchange(unreadableRecord_, std::string()));
    engine::LogWarning("Hoardly : The unreadable record under '" + id() +
                       "' was kept aside under '" + CorruptKey() + "' before saving over it.");
    return true;
}

// --- file -------------------------------------------------------------------------------

HoardlyPersistentPath::HoardlyPersistentPath(std::string id, HoardlyErrorHandler onError,
                                             bool autoSave, PassPhrase phrase)
    : Hoardly(std::move(id), std::move(onError), autoSave, std::move(phrase)),
      path_(HoardlyUtils::GetPersistentPath(this->id())) {
    const auto record = HoardlyUtils::ReadFromDisk(path_);
    engine::LogInfo(path_.string());
    if (!record) {
        LoadUnreadable("IOException: The file '" + path_.string() + "' exists but cannot be read.");
    } else if (record->empty()) {
        engine::LogInfo(std::string(kNoSaveFile));
    } else {
        // The result of Load can be dropped here: the raw record is still on disk, and KeepAside
        // renames that file instead of holding a copy in memory.
        Load(*record);
    }
}

HoardlyPersistentPath::~HoardlyPersistentPath() {
    // This has to happen in this destructor, because path_ and this class's overrides no longer
    // exist once the base destructor runs.
    if (SavePending()) Save();
}

std::filesystem::path HoardlyPersistentPath::CorruptPath() const {
    // The suffix is added to the whole name rather than replacing the extension: "a.hoardly"
    // becomes "a.hoardly.corrupt".
    return path_.string() + ".corrupt";
}

void HoardlyPersistentPath::Save() {
    ClearPendingSave();
    const Bytes record = ToEncryptedBytes(Values());
    if (record.empty() || !KeepAsideBeforeOverwrite()) return;
    if (!engine::WriteFileAtomically(path_, AsText(record)))
        engine::LogError(
            "HoardlyPersistentPath.Save() operation raised an error. IOException: "
            "Could not write '" +
            path_.string() + "'; the previous record is kept.");
}

bool HoardlyPersistentPath::KeepAside() {
    std::error_code ec;
    // Only a clear "does not exist" ends here, and true lets the save go on. If the check itself
    // failed, the rename below decides.
    if (!std::filesystem::exists(path_, ec) && !ec) {
        engine::LogWarning("Hoardly : The unreadable record '" + path_.string() +
                           "' is gone; nothing to keep aside.");
        return true;
    }
    std::filesystem::rename(path_, CorruptPath(), ec);
    if (ec) {
        engine::LogError("Hoardly : Could not keep the unreadable record '" + path_.string() +
                         "' aside as '" + CorruptPath().string() + "' (" + ec.message() +
                         "); not saving over it.");
        // Refusing here leaves the only copy of the old data where it is.
        return false;
    }
    engine::LogWarning("Hoardly : The unreadable record '" + path_.string() +
                       "' was kept aside as '" + CorruptPath().string() +
                       "' before saving over it.");
    return true;
}

}  // namespace QuorvaleGames::HoardlyModule
