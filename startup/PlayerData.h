#pragma once
// The start-up player record as seen by the game: the launch flags decided
// by PlayerDataManager's start (first launch, update, previous version),
// which describe this launch only and live in memory, and the stored app
// version and level number, read and written through the manager's store.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace QuorvaleGames::GameUtilities::Models {

class PlayerData {
public:
    /// True on the first launch. Throws engine::AccessViolationException until
    /// the player-data manager's start has finished (with either result); use
    /// TryGetFirstSession where that may be the case.
    [[nodiscard]] static bool FirstSession();
    /// Changes the in-memory flag only.
    static void SetFirstSession(bool firstSession);
    /// False (and `isFirstSession` false) until the start has finished.
    static bool TryGetFirstSession(bool& isFirstSession);

    [[nodiscard]] static bool IsGameUpdated() { return Statics().isGameUpdated; }
    static void SetIsGameUpdated(bool updated) { Statics().isGameUpdated = updated; }
    /// The version that ran before an update; none unless this launch is an update.
    [[nodiscard]] static const std::optional<std::string>& PreviousVersion() {
        return Statics().previousVersion;
    }
    static void SetPreviousVersion(std::optional<std::string> version) {
        Statics().previousVersion = std::move(version);
    }

    /// The stored "AppVersion" (the running version when absent).
    [[nodiscard]] static std::string AppVersion();
    static void SetAppVersion(const std::string& version);
    /// The stored "Level" (1 when absent).
    [[nodiscard]] static std::uint64_t Level();
    static void SetLevel(std::uint64_t level);

    /// Saves the record now.
    static void SaveManually();

private:
    struct State {
        bool firstSession = false;
        bool isGameUpdated = false;
        std::optional<std::string> previousVersion;
    };
    static State& Statics();
};

}  // namespace QuorvaleGames::GameUtilities::Models
