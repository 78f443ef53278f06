/*
 * Creates owner-only folders and replaces files so that the target holds either its old content or
 * the complete new one. A replacement goes to a temporary sibling, is flushed and then renamed
 * over the target, and the shared commit counter rises only after that rename. Appending writes
 * straight to the target and leaves the counter alone.
 */
#include "engine/core/DataFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// Files committed so far; a process-wide tally (any thread commits).
std::atomic<std::uint64_t> committed{0};

/// Writes all of `bytes` to `fd`; false on the first failed write.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal can interrupt write before it takes a byte, which is retried; a short write
        // just moves the start forward.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::error_code CreatePrivateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
    // Parents come first because mkdir makes only the last component. A root is its own parent,
    // which ends the recursion.
    if (folder.has_parent_path() && folder.parent_path() != folder)
        if (auto parent = CreatePrivateFolders(folder.parent_path())) return parent;
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0) {
        const int error = errno;
        // Another thread or process may have made the folder since the check above, so EEXIST is
        // an error only when the name is not a folder.
        if (error != EEXIST) return {error, std::generic_category()};
        if (std::filesystem::is_directory(folder, ec)) return {};
        return std::make_error_code(std::errc::not_a_directory);
    }
    // The umask may have taken the owner's own bits; the folder must stay usable.
    ::chmod(folder.c_str(), kPrivateFolder);
    return {};
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path() && CreatePrivateFolders(path.parent_path())) return false;
    const auto temp = path.string() + ".tmp";
    // O_TRUNC clears what an interrupted earlier write left under the temporary name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return false;
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The flush must come before the rename, or a power loss could leave the final name on
    // incomplete data.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    committed.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::uint64_t DurableWrites() {
    return committed.load(std::memory_order_relaxed);
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    // close stands first so that the descriptor is released even when the write failed.
    return ::close(fd) == 0 && written;
}

std::string ModeText(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return text;
}

bool OthersCanRead(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace engine
