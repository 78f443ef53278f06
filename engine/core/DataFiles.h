#pragma once
// Files of the player's data folder (saves, outboxes, language copies). On a
// phone they are the player's alone, so whatever the process umask a folder
// made here is 0700 and a file made here 0600; a folder that already exists
// keeps its mode (the app warns when others can read it). POSIX only; any
// thread, one writer per file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

/// Creates `folder` and any missing parent, each new one 0700. No error when
/// it already exists as a folder.
[[nodiscard]] std::error_code CreatePrivateFolders(const std::filesystem::path& folder);

/// Writes bytes to `path` atomically: a temporary file (0600) in the same
/// folder, flushed, then renamed over the old one. False (and the old file
/// intact) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
/// How many files WriteFileAtomically has committed in this process (each one a
/// write, a flush to the disk and a rename: the costly part of a save on a phone).
[[nodiscard]] std::uint64_t DurableWrites();

/// Appends bytes to `path` in one write, creating it 0600 when missing.
/// False on failure.
[[nodiscard]] bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

/// The permission bits of `path` as octal text ("0755"); empty when it cannot be read.
[[nodiscard]] std::string ModeText(const std::filesystem::path& path);
/// True when users other than the owner may read `path` (group or others read bit).
[[nodiscard]] bool OthersCanRead(const std::filesystem::path& path);

}  // namespace engine
