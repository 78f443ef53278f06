#pragma once
// Hoardly: a persistent key-value store. The dictionary of boxed values lives in
// memory and is the truth between saves; Save writes all of it as one encrypted
// record (see Encryptor.h) either under a saved-preference key
// (HoardlyPreferences, as Base64 text) or in a file of the app's data folder
// (HoardlyPersistentPath). Values keep their kind (Serializer.h).
//
// Bad data is never fatal and never thrown to the owner: a record that cannot
// be read (damaged, cut short, written under another pass phrase, not Base64,
// unreadable file) is logged, reported to the error callback as CorruptedFile,
// and the store opens empty. Before the first save over such a record it is
// kept aside under the same id with ".corrupt" appended (preference key
// "<id>.corrupt", or file "<file>.corrupt"), so a bad read loses nothing. A
// preference record saved as a number, not as text, is such a record too. The
// only throw is Get<T> of a stored value of another kind (InvalidCastException).
//
// Saving costs a flush to the disk, so a store that saves on every Set saves
// by the end of the frame that set (one save per frame however many Sets), and
// a store derives its key once per session (see StoreKey in Encryptor.h).
//
// Main thread only (the backings use the engine's preferences and data folder).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Preferences.h"
#include "engine/core/Value.h"
#include "foundation/storage/Encryptor.h"
#include "foundation/storage/HoardlyUtils.h"
#include "foundation/storage/PassPhrase.h"

namespace QuorvaleGames::HoardlyModule {

enum class HoardlyError { Unknown = 0, CorruptedFile = 1 };
constexpr auto EnumNames(HoardlyError) {
    using E = engine::EnumEntry<HoardlyError>;
    return std::array{E{HoardlyError::Unknown, "Unknown"},
                      E{HoardlyError::CorruptedFile, "CorruptedFile"}};
}

using HoardlyErrorHandler = std::function<void(HoardlyError)>;

class HoardlyPreferences;
class HoardlyPersistentPath;

class Hoardly {
public:
    // --- Opening ---------------------------------------------------------------------
    /// The store kept under the preference key `id`.
    [[nodiscard]] static std::unique_ptr<HoardlyPreferences> Preferences(
        std::string id, HoardlyErrorHandler onError = {}, bool autoSave = false,
        const PassPhrase& phrase = PassPhrase::Build());
    /// The store kept in the file GetPersistentPath(id).
    [[nodiscard]] static std::unique_ptr<HoardlyPersistentPath> PersistentPath(
        std::string id, HoardlyErrorHandler onError = {}, bool autoSave = false,
        const PassPhrase& phrase = PassPhrase::Build());

    virtual ~Hoardly();
    Hoardly(const Hoardly&) = delete;
    Hoardly& operator=(const Hoardly&) = delete;

    // --- Values ----------------------------------------------------------------------
    [[nodiscard]] bool Has(std::string_view key) const { return values_.contains(key); }
    /// The stored value as T, or `defaultValue` (not stored) when the key is absent.
    /// A stored value of another kind throws engine::InvalidCastException; a stored
    /// null reads as T{} for strings, lists and records.
    template <class T>
    [[nodiscard]] T Get(std::string_view key, T defaultValue) const;
    /// As above with T{} as the default (empty string, null list or record).
    template <class T>
    [[nodiscard]] T Get(std::string_view key) const {
        return Get<T>(key, T{});
    }
    /// Adds or replaces; when the store auto-saves, saves by the end of this frame.
    template <class T>
    void Set(std::string_view key, T value);

    /// The dictionary itself, for direct reading, enumeration, change and clearing.
    /// Changes made here are saved by the next Save (no auto-save).
    [[nodiscard]] StoredValues& Values() { return values_; }
    [[nodiscard]] const StoredValues& Values() const { return values_; }

    // --- Saving ----------------------------------------------------------------------
    /// Writes the whole dictionary as a new record. A failure leaves the previous
    /// record in place and the dictionary unchanged.
    virtual void Save() = 0;
    /// How soon a save asked for by the frame's end must reach the disk.
    enum class Urgency {
        ThisFrame,       ///< on disk by the end of this frame
        NextCheckpoint,  ///< recorded by the end of this frame, on disk with the next
                         ///< checkpoint, pause or quit (a backing with no shared write
                         ///< saves this frame)
    };
    /// Saves by the end of this frame (see engine::Engine::AtFrameEnd): calls in
    /// one frame make one save (the most urgent asked for), and a Save in
    /// between takes their place. With no engine running, saves at once.
    void SaveByFrameEnd(Urgency urgency = Urgency::ThisFrame);
    [[nodiscard]] bool SavePending() const { return savePending_; }

    // --- Settings --------------------------------------------------------------------
    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] bool autoSave() const { return autoSave_; }
    void SetAutoSave(bool autoSave) { autoSave_ = autoSave; }
    [[nodiscard]] const HoardlyErrorHandler& ErrorCallback() const { return onError_; }
    void SetErrorCallback(HoardlyErrorHandler onError) { onError_ = std::move(onError); }
    /// True from an open that found a record it could not read until that record
    /// has been kept aside (by the first save).
    [[nodiscard]] bool HoldsUnreadableRecord() const { return unreadable_; }

    // --- Guarded record steps ----------------------------------------------------------
    /// Serialises and encrypts `value`. On failure: logs "Error raised at
    /// serialization process {0}", reports CorruptedFile, returns no bytes.
    template <class T>
    [[nodiscard]] Bytes ToEncryptedBytes(const T& value) const;
    /// Decrypts and reads a T. On failure: logs "Error raised at deserialization
    /// process {0}", reports CorruptedFile, returns nullopt.
    template <class T>
    [[nodiscard]] std::optional<T> FromDecryptedBytes(std::span<const std::uint8_t> record) const;

protected:
    Hoardly(std::string id, HoardlyErrorHandler onError, bool autoSave, PassPhrase phrase);

    /// Opening, shared by the backings: reads the backing's non-empty `record`
    /// into the dictionary; false (store empty, marked unreadable) when it cannot.
    bool Load(std::span<const std::uint8_t> record);
    /// A record the backing could not even get to the reader.
    void LoadUnreadable(const std::string& error);
    /// Called by Save before writing over an unreadable record; false keeps the
    /// save from writing.
    [[nodiscard]] bool KeepAsideBeforeOverwrite();
    /// Moves the unreadable record to its ".corrupt" place; false when that failed.
    [[nodiscard]] virtual bool KeepAside() = 0;
    /// The frame end's save; a backing may leave its flush to the frame's
    /// checkpoint write, or to a later one when `urgency` allows. Save by default.
    virtual void SaveAtFrameEnd(Urgency /*urgency*/) { Save(); }
    /// Called by each Save: the save asked for by the frame's end is done.
    void ClearPendingSave() { savePending_ = false; }

private:
    void ReportError(std::string_view line, const std::string& error) const;
    [[nodiscard]] Bytes Encrypt(const Outcome<Bytes>& plain) const;
    [[nodiscard]] std::optional<Bytes> Decrypt(std::span<const std::uint8_t> record) const;

    template <class T>
    static T Unbox(const engine::Value& value);

    std::string id_;
    HoardlyErrorHandler onError_;
    bool autoSave_ = false;
    bool unreadable_ = false;
    bool savePending_ = false;
    Urgency pendingUrgency_ = Urgency::NextCheckpoint;
    mutable StoreKey key_;  // derived on first use; a cache, so const reads may fill it
    StoredValues values_;
    // Lets a save queued for the frame's end find the store, or find it gone.
    std::shared_ptr<Hoardly*> self_ = std::make_shared<Hoardly*>(this);
};

/// Kept as Base64 text under the preference key id().
class HoardlyPreferences final : public Hoardly {
public:
    /// Opens from the preference key `id`; see Hoardly.
    HoardlyPreferences(std::string id, HoardlyErrorHandler onError, bool autoSave,
                       PassPhrase phrase = PassPhrase::Build());
    /// A save still pending for the frame's end is made now.
    ~HoardlyPreferences() override;

    /// Stores the record's Base64 text under id() and flushes the preferences.
    void Save() override;

    /// Where an unreadable record is kept aside: id() + ".corrupt".
    [[nodiscard]] std::string CorruptKey() const { return id() + ".corrupt"; }

private:
    bool KeepAside() override;
    /// Stores the text and leaves the flush to the frame's checkpoint write
    /// (asking for one when the save is urgent), so that the stores saved in
    /// one frame share one write.
    void SaveAtFrameEnd(Urgency urgency) override;
    /// Stores the record's Base64 text under id(); false when nothing was stored.
    bool StoreRecord();

    engine::Preferences::SavedValue unreadableRecord_;
};

/// Kept as raw record bytes in the file GetPersistentPath(id()).
class HoardlyPersistentPath final : public Hoardly {
public:
    /// Opens from the file of `id`; see Hoardly. Needs a running engine.
    HoardlyPersistentPath(std::string id, HoardlyErrorHandler onError, bool autoSave,
                          PassPhrase phrase = PassPhrase::Build());
    /// A save still pending for the frame's end is made now.
    ~HoardlyPersistentPath() override;

    /// Replaces the file atomically (temporary file in the same folder, flushed,
    /// renamed over the old one): an interrupted save leaves the previous record.
    void Save() override;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// Where an unreadable record is kept aside: Path() + ".corrupt".
    [[nodiscard]] std::filesystem::path CorruptPath() const;

private:
    bool KeepAside() override;

    std::filesystem::path path_;
};

// ---------------------------------------------------------------------------------------

template <class T>
T Hoardly::Unbox(const engine::Value& value) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else {
        constexpr bool nullable = std::is_same_v<T, std::string> ||
                                  std::is_same_v<T, engine::ListPtr> ||
                                  std::is_same_v<T, engine::RecordPtr>;
        if constexpr (nullable) {
            if (value.IsNull()) return T{};
        }
        return T(value.template Get<T>());
    }
}

template <class T>
T Hoardly::Get(std::string_view key, T defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return Unbox<T>(it->second);
}

template <class T>
void Hoardly::Set(std::string_view key, T value) {
    static_assert(!std::is_enum_v<T>, "enum members cannot be stored; store the number");
    values_.insert_or_assign(std::string(key), engine::Value(std::move(value)));
    if (autoSave_) SaveByFrameEnd();
}

template <class T>
Bytes Hoardly::ToEncryptedBytes(const T& value) const {
    return Encrypt(HoardlyUtils::Serialize(value));
}

template <class T>
std::optional<T> Hoardly::FromDecryptedBytes(std::span<const std::uint8_t> record) const {
    const auto plain = Decrypt(record);
    if (!plain) return std::nullopt;
    auto read = HoardlyUtils::Deserialize<T>(*plain);
    if (!read.ok()) {
        ReportError("Error raised at deserialization process ", read.error());
        return std::nullopt;
    }
    return std::move(read).value();
}

}  // namespace QuorvaleGames::HoardlyModule
