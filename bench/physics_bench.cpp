// Ray casts against 500 colliders: through the physics facade (transform
// sync check, layer and trigger filtering, inside-start rule, hit record)
// next to the same query on a bare Bullet world with the same boxes. The
// facade must stay within 1.2x of raw Bullet, medians of repetitions.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include "BenchEngine.h"
#include "BenchRatios.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr int kColliders = 500;
constexpr int kRays = 1024;

engine::Vector3 BoxPosition(int i) {
    return {static_cast<float>(i % 25) * 3.0f - 36.0f, static_cast<float>(i / 25) * 3.0f - 30.0f,
            20.0f + static_cast<float>(i % 7) * 2.0f};
}

/// The same ray pattern for both worlds: about half of them hit.
engine::Vector3 RayOrigin(int i) {
    return {static_cast<float>((i * 7) % 75) - 37.5f, static_cast<float>((i * 13) % 60) - 31.0f,
            0.0f};
}

/// The engine with a grid of box colliders, stepped once into the world.
struct PhysicsBench : BenchEngine {
    PhysicsBench() : BenchEngine("scopeline-physics-bench") {
        for (int i = 0; i < kColliders; ++i) {
            auto go = engine::GameObject::Create("Box");
            go->transform().SetPosition(BoxPosition(i));
            go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        }
        engine::Engine::Get().StepFrames(2);
    }
};

struct RawWorld {
    RawWorld() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        for (int i = 0; i < kColliders; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&box);
            const engine::Vector3 p = BoxPosition(i);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
        world.performDiscreteCollisionDetection();
    }
    ~RawWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape box{btVector3(1, 1, 1)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

void BM_RaycastFacade500(benchmark::State& state) {
    PhysicsBench e;
    const engine::QueryParams params{.maxDistance = 1000.0f};
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(RayOrigin(i), {0, 0, 1}, hit, params);
        benchmark::DoNotOptimize(hit.distance);
        i = (i + 1) % kRays;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastFacade500)->Repetitions(9)->ReportAggregatesOnly(true);

// The same query without the hit record: what the record itself costs.
void BM_RaycastFacadeNoHitInfo500(benchmark::State& state) {
    PhysicsBench e;
    const engine::QueryParams params{.maxDistance = 1000.0f};
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        const bool hit = engine::Physics::Raycast(RayOrigin(i), {0, 0, 1}, params);
        benchmark::DoNotOptimize(hit);
        hits += hit;
        i = (i + 1) % kRays;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastFacadeNoHitInfo500)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RaycastRawBullet500(benchmark::State& state) {
    RawWorld raw;
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        const engine::Vector3 o = RayOrigin(i);
        const btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + 1000.0f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        raw.world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
        benchmark::DoNotOptimize(cb.m_hitNormalWorld);
        i = (i + 1) % kRays;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastRawBullet500)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"ray cast facade / raw Bullet", "BM_RaycastFacade500",
                           "BM_RaycastRawBullet500", 1.2}});
}
