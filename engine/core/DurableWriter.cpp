/*
 * Queues whole-file writes and lands them one at a time on a worker thread. Commit adds a path to
 * the order or, if it is still queued, replaces its bytes; Run takes the oldest path, writes it
 * and records the outcome. One mutex guards the queue, the path under way and the outcomes, and
 * one condition variable wakes both the worker and waiting callers.
 */
#include "engine/core/DurableWriter.h"

#include <utility>

#include "engine/core/DataFiles.h"

namespace engine {

DurableWriter::DurableWriter(CommitFile commit)
    : commit_(commit ? std::move(commit) : CommitFile(WriteFileAtomically)),
      thread_([this] { Run(); }) {}

DurableWriter::~DurableWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();  // the thread commits what is queued before it stops
}

void DurableWriter::Commit(const std::filesystem::path& path, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        const auto [it, added] = queued_.insert_or_assign(path.string(), std::move(bytes));
        if (added) order_.push_back(it->first);
    }
    changed_.notify_all();
}

void DurableWriter::WaitForAll() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return order_.empty() && underWay_.empty(); });
}

std::optional<bool> DurableWriter::WaitFor(const std::filesystem::path& path) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !Busy(path.string()); });
    }
    return TakeOutcome(path);
}

std::optional<bool> DurableWriter::TakeOutcome(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    const auto key = path.string();
    if (Busy(key)) return std::nullopt;
    const auto it = outcomes_.find(key);
    if (it == outcomes_.end()) return std::nullopt;
    const bool landed = it->second;
    // An outcome is handed out once; asking again gives none until another commit finishes.
    outcomes_.erase(it);
    return landed;
}

bool DurableWriter::Busy(const std::string& path) const {
    return underWay_ == path || queued_.contains(path);
}

void DurableWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !order_.empty(); });
        if (order_.empty()) return;  // stopping, with nothing left to commit
        underWay_ = std::move(order_.front());
        order_.pop_front();
        // Taking the content out lets a Commit made during the write queue the path anew.
        auto node = queued_.extract(underWay_);
        // Unlocked while writing, so that Commit does not wait for the disk.
        lock.unlock();
        const bool landed = commit_(node.key(), node.mapped());
        lock.lock();
        outcomes_.insert_or_assign(underWay_, landed);
        underWay_.clear();
        changed_.notify_all();
    }
}

}  // namespace engine
