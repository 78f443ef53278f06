/*
 * Holds what a store does regardless of where its record is kept: making the backings, gathering
 * saves until the frame's end, and the guarded steps between dictionary and encrypted bytes. A
 * failed step ends in ReportError, and a failed open also sets unreadable_, which lasts until
 * KeepAside succeeds. SaveByFrameEnd sets savePending_, and each backing's Save must clear it
 * through ClearPendingSave, or later requests would queue nothing.
 */
#include "foundation/storage/Hoardly.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace QuorvaleGames::HoardlyModule {

namespace {
constexpr std::string_view kSerializationError = "Error raised at serialization process ";
}  // namespace

std::unique_ptr<HoardlyPreferences> Hoardly::Preferences(std::string id,
                                                         HoardlyErrorHandler onError, bool autoSave,
                                                         const PassPhrase& phrase) {
    return std::make_unique<HoardlyPreferences>(std::move(id), std::move(onError), autoSave,
                                                phrase);
}

std::unique_ptr<HoardlyPersistentPath> Hoardly::PersistentPath(std::string id,
                                                               HoardlyErrorHandler onError,
                                                               bool autoSave,
                                                               const PassPhrase& phrase) {
    return std::make_unique<HoardlyPersistentPath>(std::move(id), std::move(onError), autoSave,
                                                   phrase);
}

Hoardly::Hoardly(std::string id, HoardlyErrorHandler onError, bool autoSave, PassPhrase phrase)
    : id_(std::move(id)), onError_(std::move(onError)), autoSave_(autoSave), key_(phrase) {}

Hoardly::~Hoardly() = default;

void Hoardly::SaveByFrameEnd(Urgency urgency) {
    if (!engine::Engine::IsRunning()) return Save();
    if (savePending_) {
        // ThisFrame is the smaller enumerator, so min keeps the more urgent request:
        // NextCheckpoint followed by ThisFrame gives ThisFrame.
        pendingUrgency_ = std::min(pendingUrgency_, urgency);
        return;
    }
    savePending_ = true;
    pendingUrgency_ = urgency;
    // The weak pointer expires with the store, so a callback that outlives it does nothing.
    engine::Engine::Get().AtFrameEnd([self = std::weak_ptr<Hoardly*>(self_)] {
        // A Save made since then has cleared the flag. If another request followed it, two
        // callbacks are queued, and the second finds the flag cleared by the first.
        if (const auto store = self.lock(); store && (*store)->savePending_)
            (*store)->SaveAtFrameEnd((*store)->pendingUrgency_);
    });
}

bool Hoardly::Load(std::span<const std::uint8_t> record) {
    auto read = FromDecryptedBytes<StoredValues>(record);
    // The failure has already been reported by FromDecryptedBytes, and values_ has not been
    // touched.
    if (!read) {
        unreadable_ = true;
        return false;
    }
    values_ = std::move(*read);
    return true;
}

void Hoardly::LoadUnreadable(const std::string& error) {
    unreadable_ = true;
    ReportError("Error raised at deserialization process ", error);
}

bool Hoardly::KeepAsideBeforeOverwrite() {
    if (!unreadable_) return true;
    // The mark stays set on failure, so the next save tries again before it writes.
    if (!KeepAside()) return false;
    unreadable_ = false;
    return true;
}

void Hoardly::ReportError(std::string_view line, const std::string& error) const {
    engine::LogInfo(std::string(line) + error);
    if (onError_) engine::Guarded([&] { onError_(HoardlyError::CorruptedFile); });
}

Bytes Hoardly::Encrypt(const Outcome<Bytes>& plain) const {
    if (!plain.ok()) {
        ReportError(kSerializationError, plain.error());
        // No bytes means failure without ambiguity, since a real record has at least 96.
        return {};
    }
    auto record = key_.Encrypt(plain.value());
    if (!record.ok()) {
        ReportError(kSerializationError, record.error());
        return {};
    }
    return std::move(record).value();
}

std::optional<Bytes> Hoardly::Decrypt(std::span<const std::uint8_t> record) const {
    auto plain = key_.Decrypt(record);
    if (!plain.ok()) {
        ReportError("Error raised at deserialization process ", plain.error());
        return std::nullopt;
    }
    // Still carries the zero bytes StoreKey::Decrypt appends, so the deserialiser gets them too.
    return std::move(plain).value();
}

}  // namespace QuorvaleGames::HoardlyModule
