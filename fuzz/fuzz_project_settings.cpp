// The project settings ("ProjectSettings.json": build list, tags, layers and
// their collision matrix, gravity, time steps, input axes), read as the engine
// boots, then a third of a second of the scene the build list may name: a box
// falling onto the ground under the settings' gravity and layer matrix.

#include <string>

#include "support/FuzzSupport.h"

namespace {

std::filesystem::path& Assets() {
    static std::filesystem::path assets;
    return assets;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    Assets() = fuzzing::CopyToWork("tests/data/empty", "assets");
    // The scene the build list names, under every name the packaged settings use.
    constexpr const char* kScene = R"({"objects": [
        {"id": 1, "name": "Ground", "layer": 8, "transform": {"position": [0, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"id": 2, "name": "Box", "layer": 9, "transform": {"position": [0, 1.2, 0]},
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 1}}]}
    ]})";
    for (const char* name : {"Main", "Loading", "Game", "Arena", "First", "Second", "Next",
                             "WithHub", "Menu", "Broken"})
        fuzzing::WriteFile(Assets() / "Scenes" / (std::string(name) + ".json"), kScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(Assets() / "ProjectSettings.json", fuzzing::AsText({data, size}));
    fuzzing::LaunchSpec spec;
    spec.assets = Assets();
    spec.registerLayers = fuzzing::RegisterTypesOnly;
    auto& engine = fuzzing::Launch(spec);
    engine.StepFrames(20);
    fuzzing::Quit();
    return 0;
}
