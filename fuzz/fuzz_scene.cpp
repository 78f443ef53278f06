// A scene file (the format prefabs share) through the real loader: the engine
// boots on it as the first scene with every layer's types registered, runs two
// frames, copies each root as a prefab instance would be, and quits.

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "support/FuzzSupport.h"

namespace {

std::filesystem::path& Assets() {
    static std::filesystem::path assets;
    return assets;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    Assets() = fuzzing::CopyToWork("assets", "assets");
    // The packaged settings (tags, layers, axes) with the fuzzed scene as the only one.
    auto settings = nlohmann::json::parse(fuzzing::ReadFile(Assets() / "ProjectSettings.json"));
    settings["scenes"] = {"Scenes/Fuzz.json"};
    fuzzing::WriteFile(Assets() / "ProjectSettings.json", settings.dump());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(Assets() / "Scenes" / "Fuzz.json", fuzzing::AsText({data, size}));
    fuzzing::LaunchSpec spec;
    spec.assets = Assets();
    spec.registerLayers = fuzzing::RegisterTypesOnly;
    auto& engine = fuzzing::Launch(spec);
    engine.StepFrames(1);
    if (auto* scene = engine::SceneManager::GetActiveScene())
        for (const auto& root : scene->GetRootGameObjects())
            if (root) (void)engine::Instantiate(root);
    engine.StepFrames(1);
    fuzzing::Quit();
    return 0;
}
