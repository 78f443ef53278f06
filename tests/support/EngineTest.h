#pragma once
// Test fixture: a temporary data folder, log capture, and an engine launched
// headless on the virtual clock. Relaunch() quits, resets the statics and
// starts again on the same data folder, as a second launch of the app would.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "support/SourceTree.h"

namespace testing_support {

/// Collects engine log entries; thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<engine::LogEntry> Entries() const;
    /// Printed texts (tag + ": " + text when tagged).
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] int Count(std::string_view fragment) const;
    void Clear();
    /// Also print entries as they arrive (debugging a test).
    void SetEcho(bool echo) { echo_ = echo; }

private:
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    engine::LogHandler previous_;
    bool echo_ = false;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Launches on `assets` (default: tests/data/empty) with `registerTypes`
    /// adding test types and hooks.
    engine::Engine& Launch(
        const std::function<void(engine::TypeRegistry&, engine::LoadHooks&)>& registerTypes = {},
        std::filesystem::path assets = {}, bool loadFirstScene = true);
    /// Quits, resets statics, launches again on the same data folder.
    engine::Engine& Relaunch();
    void Quit();
    /// Steps frames (or seconds), then waits for the saved file's writes
    /// under way to land, so that a test reads what a kill now would leave.
    void Step(int frames = 1);
    void StepSeconds(double seconds);

    /// How the next launches commit saved files (empty: the disk); a test's slow disk.
    std::function<bool(const std::filesystem::path&, std::string_view)> commitFile;

    [[nodiscard]] const std::filesystem::path& DataDir() const { return dataDir_; }
    [[nodiscard]] static std::filesystem::path TestData(const std::string& relative);
    /// Writes a device profile into the data folder and uses it from the next launch.
    void SetDeviceProfile(const std::string& json);

    LogCapture logs;

private:
    std::filesystem::path dataDir_;
    std::filesystem::path deviceFile_;
    std::function<void(engine::TypeRegistry&, engine::LoadHooks&)> lastRegister_;
    std::filesystem::path lastAssets_;
    bool lastLoadFirst_ = true;
};

}  // namespace testing_support
