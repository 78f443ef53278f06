// Saved files are committed off the main thread: a frame that writes a
// checkpoint does not wait for the disk, commits land in the order asked with
// the latest content of each file, and the background and Save wait for them.
// The disk is a gate the test opens (a slow flush), never a sleep.

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DataFiles.h"
#include "engine/core/DurableWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"

namespace {

using engine::DurableWriter;
using engine::Preferences;

/// A disk whose flush waits until the test opens it; records what it committed.
class SlowDisk {
public:
    /// The commit function for the writer: waits for the gate, then commits for real.
    [[nodiscard]] DurableWriter::CommitFile Commit() {
        return [this](const std::filesystem::path& path, std::string_view bytes) {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            // A frame that waited for this commit would hold the gate shut:
            // give up instead of hanging the test, and say so.
            if (!changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; }))
                timedOut_ = true;
            committed_.push_back(path.filename().string() + "=" + std::string(bytes));
            return engine::WriteFileAtomically(path, bytes);
        };
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    /// Returns once `count` commits have reached the disk's gate.
    void WaitForStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    [[nodiscard]] std::vector<std::string> Committed() const {
        std::lock_guard lock(mutex_);
        return committed_;
    }
    [[nodiscard]] bool TimedOut() const {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }
    [[nodiscard]] bool IsOpen() const {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool timedOut_ = false;
    int started_ = 0;
    std::vector<std::string> committed_;
};

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DurableWriterTest : public testing_support::EngineTest {};

TEST_F(DurableWriterTest, CommitsLandInOrderWithTheLatestContentOfEachFile) {
    SlowDisk disk;
    const auto a = DataDir() / "a.txt";
    const auto b = DataDir() / "b.txt";
    {
        DurableWriter writer(disk.Commit());
        writer.Commit(a, "a1");
        disk.WaitForStarted(1);  // a1 is under way, held at the disk
        writer.Commit(a, "a2");
        writer.Commit(b, "b1");
        writer.Commit(a, "a3");  // replaces a2, keeping a's place before b
        EXPECT_FALSE(writer.TakeOutcome(a)) << "no outcome while a's commits are under way";
        disk.Open();
        EXPECT_TRUE(writer.WaitFor(a).value_or(false));
        EXPECT_EQ(Read(a), "a3");
        writer.WaitForAll();
        EXPECT_EQ(Read(b), "b1");
        EXPECT_EQ(disk.Committed(), (std::vector<std::string>{"a.txt=a1", "a.txt=a3", "b.txt=b1"}));
        EXPECT_FALSE(writer.TakeOutcome(a)) << "an outcome is taken once";
        EXPECT_TRUE(writer.TakeOutcome(b).value_or(false));
        writer.Commit(b, "b2");
    }  // the writer lets go only once what was asked for has landed
    EXPECT_EQ(Read(b), "b2");
    EXPECT_FALSE(disk.TimedOut());
}

TEST_F(DurableWriterTest, AFrameDoesNotWaitForItsCheckpointAndTheBackgroundWaitsForAll) {
    SlowDisk disk;
    commitFile = disk.Commit();
    auto& engine = Launch();
    Preferences::SetInt("Coin", 1);
    Preferences::Checkpoint();
    engine.Step();  // ends with the checkpoint's write, held at the disk
    disk.WaitForStarted(1);
    EXPECT_FALSE(disk.IsOpen()) << "the frame ended with its commit still at the disk";
    Preferences::SetInt("Coin", 2);
    Preferences::Checkpoint();
    engine.Step();
    Preferences::SetInt("Coin", 3);
    Preferences::Checkpoint();
    engine.Step();  // queued behind the first: the latest content wins
    disk.Open();
    engine.RunBackgroundSpell(1);  // waits for every commit asked for
    const auto committed = disk.Committed();
    ASSERT_FALSE(committed.empty());
    EXPECT_NE(committed.front().find("\"Coin\": {\n  \"int\": 1"), std::string::npos);
    EXPECT_LE(committed.size(), 3U);
    EXPECT_NE(Read(DataDir() / "prefs.json").find("\"int\": 3"), std::string::npos)
        << "the last content landed";
    EXPECT_FALSE(disk.TimedOut()) << "a frame waited for the disk";
    Quit();  // before the disk goes
}

}  // namespace
