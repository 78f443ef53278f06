// The project settings ("ProjectSettings.json": build list, tags, layers and
// their collision matrix, gravity, time steps, input axes), read as the engine
// boots, then a few frames of the scene the build list may name.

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
    // A scene the build list may name.
    fuzzing::WriteFile(Assets() / "Scenes" / "Main.json", R"({"objects": []})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(Assets() / "ProjectSettings.json", fuzzing::AsText({data, size}));
    fuzzing::LaunchSpec spec;
    spec.assets = Assets();
    spec.registerLayers = fuzzing::RegisterTypesOnly;
    auto& engine = fuzzing::Launch(spec);
    engine.StepFrames(3);
    fuzzing::Quit();
    return 0;
}
