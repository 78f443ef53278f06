#pragma once
// DurableWriter: commits whole files (written, flushed to the disk, renamed
// over the old one: WriteFileAtomically) on one thread of its own, so that a
// frame does not wait for a disk flush (a few milliseconds on a phone, at
// times far more). Commits land in the order they were asked for; a file
// asked for again before its commit began keeps its place and is committed
// once, with the latest content. Wait for a file before reading it, and for
// all at pause, quit and shutdown; the destructor waits for all.
//
// Threads: ask, wait and read outcomes from one thread (the main thread); the
// commit function runs on the writer's thread.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class DurableWriter {
public:
    /// Commits one file; true when it landed.
    using CommitFile = std::function<bool(const std::filesystem::path&, std::string_view)>;

    /// Commits with `commit` (WriteFileAtomically when empty; a test may give a slow disk).
    explicit DurableWriter(CommitFile commit = {});
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    /// Queues `bytes` as the next content of `path`; returns at once.
    void Commit(const std::filesystem::path& path, std::string bytes);
    /// Waits until every commit asked for so far has landed or failed.
    void WaitForAll();
    /// Waits until the commits of `path` asked for so far have landed or
    /// failed; then as TakeOutcome.
    [[nodiscard]] std::optional<bool> WaitFor(const std::filesystem::path& path);
    /// Whether the last commit of `path` landed, once none is queued or under
    /// way; none when no commit of it finished since the last outcome taken.
    [[nodiscard]] std::optional<bool> TakeOutcome(const std::filesystem::path& path);

private:
    void Run();
    [[nodiscard]] bool Busy(const std::string& path) const;

    CommitFile commit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> order_;              // files queued, in the order first asked
    std::map<std::string, std::string> queued_;  // file -> its latest content
    std::string underWay_;                       // the file being committed, or empty
    std::map<std::string, bool> outcomes_;       // file -> whether its last commit landed
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace engine
