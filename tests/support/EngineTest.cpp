/*
 * Gives each test its own data folder, a capture of the engine's log and an engine it can start,
 * step and restart. SetUp only makes the folder; the engine runs once the test calls Launch, which
 * keeps its arguments so that Relaunch can repeat them. Quit resets the statics but leaves the
 * folder, so only saved data carries over. Stepping needs a launched engine.
 */
#include "support/EngineTest.h"

#include <fstream>
#include <iostream>
#include <random>

#include "engine/Subsystems.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"

namespace testing_support {

LogCapture::LogCapture() {
    // The earlier handler is kept so that the destructor can put it back; this one captures `this`
    // and must not outlive the capture.
    previous_ = engine::SetLogHandler([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
        if (echo_) std::cerr << "[log] " << e.Printed() << "\n";
    });
}

LogCapture::~LogCapture() {
    engine::SetLogHandler(previous_);
}

// Returns a copy made under the lock, so callers can walk it while other threads go on logging.
std::vector<engine::LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    for (const auto& e : Entries()) out.push_back(e.Printed());
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching entries, not occurrences: a fragment found twice in one line counts once.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : Lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void EngineTest::SetUp() {
    std::random_device rd;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("scopeline-test-" + std::string(info->test_suite_name()) + "-" + info->name() +
                "-" + std::to_string(rd()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
}

void EngineTest::TearDown() {
    // The engine stops before its folder is deleted. The error code keeps a failed removal from
    // throwing.
    Quit();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

std::filesystem::path EngineTest::TestData(const std::string& relative) {
    return std::filesystem::path(SCOPELINE_SOURCE_DIR) / "tests" / "data" / relative;
}

void EngineTest::SetDeviceProfile(const std::string& json) {
    deviceFile_ = dataDir_ / "device.json";
    std::ofstream(deviceFile_) << json;
}

engine::Engine& EngineTest::Launch(
    const std::function<void(engine::TypeRegistry&, engine::LoadHooks&)>& registerTypes,
    std::filesystem::path assets, bool loadFirstScene) {
    // Kept for Relaunch.
    lastRegister_ = registerTypes;
    lastAssets_ = assets.empty() ? TestData("empty") : assets;
    lastLoadFirst_ = loadFirstScene;
    engine::LaunchOptions options;
    options.assetsDir = lastAssets_;
    options.dataDir = dataDir_;
    options.deviceProfile = deviceFile_;
    options.virtualClock = true;
    options.installSystems = engine::InstallSubsystems;
    options.loadFirstScene = loadFirstScene;
    options.registerLayers = registerTypes;
    options.commitFile = commitFile;
    return engine::Engine::Launch(std::move(options));
}

engine::Engine& EngineTest::Relaunch() {
    Quit();
    return Launch(lastRegister_, lastAssets_, lastLoadFirst_);
}

void EngineTest::Quit() {
    engine::Engine::Shutdown();
    engine::StaticRegistry::ResetAll();
}

void EngineTest::Step(int frames) {
    engine::Engine::Get().StepFrames(frames);
    // Writes may still be under way when the frames end; waiting lets a test read the finished
    // file.
    engine::Preferences::WaitForWrites();
}

void EngineTest::StepSeconds(double seconds) {
    engine::Engine::Get().StepSeconds(seconds);
    engine::Preferences::WaitForWrites();
}

}  // namespace testing_support
