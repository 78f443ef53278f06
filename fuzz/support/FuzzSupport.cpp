/*
 * Backs the fuzz targets with a work folder, file helpers and the start and stop of the engine.
 * Launch turns a LaunchSpec into engine options and puts the data folder under WorkDir, the same
 * folder that CopyToWork fills. A Launch is paired with a Quit, called by the target after its
 * input or left to LaunchForTheRun. Require ends the process, so code after a failed check is not
 * reached.
 */
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "app/lib/Layers.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace fuzzing {

namespace {

struct Folder {
    std::filesystem::path path;
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("scopeline-fuzz-" + std::to_string(::getpid()))) {
        // A process that died before cleaning up may have left a folder under the same, now
        // reused, process id; removing it first gives an empty start.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the folder on its own destruction while the first object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

}  // namespace

const std::filesystem::path& WorkDir() {
    static const Folder folder;
    return folder.path;
}

std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(SCOPELINE_SOURCE_DIR) / relative;
}

std::filesystem::path CopyToWork(const std::string& relative, const std::string& name) {
    const auto to = WorkDir() / name;
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    std::filesystem::copy(SourcePath(relative), to, std::filesystem::copy_options::recursive);
    return to;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "cannot write the work file " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void QuietLogs() {
    const char* keep = std::getenv("SCOPELINE_FUZZ_LOG");
    if (keep && std::string_view(keep) == "1") return;
    engine::SetLogHandler([](const engine::LogEntry&) {});
}

void Require(bool ok, std::string_view reason) {
    if (ok) return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(reason.size()), reason.data());
    std::abort();
}

engine::Engine& Launch(const LaunchSpec& spec) {
    engine::LaunchOptions options;
    options.assetsDir = spec.assets;
    options.dataDir = WorkDir() / "data";
    options.deviceProfile = spec.device;
    options.virtualClock = true;
    options.loadFirstScene = spec.loadFirstScene;
    options.registerLayers = spec.registerLayers;
    return engine::Engine::Launch(std::move(options));
}

void Quit() {
    engine::Engine::Shutdown();
    engine::StaticRegistry::ResetAll();
}

engine::Engine& LaunchForTheRun(const LaunchSpec& spec) {
    auto& engine = Launch(spec);
    // Exit handlers and static destructors run in reverse order, so registering after Launch makes
    // Quit run before the work folder created inside Launch is removed.
    std::atexit(Quit);
    return engine;
}

void RegisterTypesOnly(engine::TypeRegistry& types, engine::LoadHooks&) {
    engine::LoadHooks unused;
    app::RegisterLayers(types, unused);
}

}  // namespace fuzzing
