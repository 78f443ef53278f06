#include "foundation/utilities/RandomIndex.h"

#include <optional>
#include <random>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"

namespace Utilities {
namespace {

std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    return generator;
}

std::mt19937& SeededGenerator() {
    auto& generator = Generator();
    if (!generator) {
        const unsigned seed =
            engine::Engine::IsRunning() ? engine::Engine::Get().Device().randomSeed : 12345u;
        generator.emplace(seed);
        engine::StaticRegistry::Register([] { Generator().reset(); });
    }
    return *generator;
}

}  // namespace

int RandomIndex(int count) {
    if (count <= 0) return 0;
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(SeededGenerator());
}

}  // namespace Utilities
