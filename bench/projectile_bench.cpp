// The player's shots among a level's worth of colliders: 500 boxes along
// the firing lines. One benchmark is a frame in which 20 projectiles start
// (each casts its hit ray over 200 units and messages the plain colliders it
// strikes); the other a frame with 20 projectiles in flight (homing and the
// look-ahead bookkeeping). Budget: well inside a 0.5 ms level frame; the
// frame in which the 20 start, under 200 us.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BenchRatios.h"
#include "PackagedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/weapons/AsBullet.h"

namespace {

constexpr int kColliders = 500;
constexpr int kProjectiles = 20;

struct Range {
    Range() : packaged(std::filesystem::temp_directory_path() / "projectile_bench") {
        // 500 boxes in 20 lanes of 25, spread over the first ray's 200 units.
        for (int i = 0; i < kColliders; ++i) {
            auto box = engine::GameObject::Create("Box");
            const int lane = i % kProjectiles;
            const int row = i / kProjectiles;
            box->transform().SetPosition({static_cast<float>(lane) * 3.0f - 30.0f,
                                          static_cast<float>(row % 5) - 2.0f,
                                          10.0f + static_cast<float>(row) * 7.5f});
            box->AddComponent<engine::BoxCollider>();
        }
        auto holder = engine::GameObject::Create("Templates");
        holder->SetActive(false);
        shot = engine::GameObject::Create("Shot");
        shot->transform().SetParent(&holder->transform());
        shot->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        shot->AddComponent<Controller::AsBullet>();
        engine::Engine::Get().StepFrames(2);
    }
    /// Spawns one projectile per lane, aimed down the lane as the gun would.
    std::vector<engine::Ref<engine::GameObject>> Fire() const {
        std::vector<engine::Ref<engine::GameObject>> shots;
        for (int lane = 0; lane < kProjectiles; ++lane) {
            const engine::Vector3 from{static_cast<float>(lane) * 3.0f - 30.0f, 0.0f, 0.0f};
            auto copy = engine::Instantiate(shot, from, engine::Quaternion::identity());
            copy->GetComponent<Controller::AsBullet>()->BulletVelocity(1200.0f);
            shots.push_back(copy);
        }
        return shots;
    }
    PackagedGame packaged;
    engine::Ref<engine::GameObject> shot;
};

void BM_FrameWithTwentyShotsStarting(benchmark::State& state) {
    Range range;
    auto& engine = engine::Engine::Get();
    for (auto _ : state) {
        state.PauseTiming();
        auto shots = range.Fire();
        state.ResumeTiming();
        engine.Step();  // each projectile starts: one ray against the 500 boxes
        state.PauseTiming();
        for (auto& s : shots) engine::DestroyImmediate(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithTwentyShotsStarting)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwentyShotsInFlight(benchmark::State& state) {
    Range range;
    auto& engine = engine::Engine::Get();
    auto shots = range.Fire();
    engine.Step();
    int frames = 0;
    for (auto _ : state) {
        engine.Step();
        if (++frames == 50) {  // keep them in flight among the boxes, not far beyond
            state.PauseTiming();
            for (auto& s : shots) engine::DestroyImmediate(s);
            shots = range.Fire();
            engine.Step();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWithTwentyShotsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv, {},
        {{"frame with twenty shots starting", "BM_FrameWithTwentyShotsStarting", "", 200}});
}
