// A packaged asset file under Resources/ (configuration tables, items,
// characters, sprites) through the real asset loader, with every layer's types
// registered.

#include "engine/core/Asset.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    fuzzing::LaunchSpec spec;
    spec.assets = fuzzing::CopyToWork("assets", "assets");
    spec.registerLayers = fuzzing::RegisterTypesOnly;
    spec.loadFirstScene = false;
    fuzzing::LaunchForTheRun(spec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = engine::Resources::ResourcesFolder() / "Fuzz";
    fuzzing::WriteFile(folder / "Asset.json", fuzzing::AsText({data, size}));
    engine::Resources::Clear();
    (void)engine::Resources::LoadAsset("Fuzz/Asset", nullptr);
    return 0;
}
