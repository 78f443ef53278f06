// The device profile (--device): read on its own, then booted with — the
// engine reads the clock, culture, seed, load speed, reachability and
// background spells from it — and stepped over a few frames.

#include "engine/core/DeviceProfile.h"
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::WorkDir() / "device.json";
    fuzzing::WriteFile(file, fuzzing::AsText({data, size}));
    const auto profile = engine::DeviceProfile::FromFile(file);
    (void)profile.ReachabilityAt(1.0);
    fuzzing::LaunchSpec spec;
    spec.assets = Assets();
    spec.device = file;
    auto& engine = fuzzing::Launch(spec);
    engine.StepFrames(3);
    fuzzing::Quit();
    return 0;
}
