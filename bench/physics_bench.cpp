// Ray casts against 500 colliders: through the physics facade (transform
// sync check, layer and trigger filtering, inside-start rule, hit record)
// next to the same query on a bare Bullet world with the same boxes. The
// facade must stay within 1.2x of raw Bullet: the median over repetitions of
// the paired measurement, which times both worlds in the same loop.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include "BenchEngine.h"
#include "BenchRatios.h"

#include <time.h>

#include <algorithm>
#include <cstddef>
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

const engine::QueryParams kParams{.maxDistance = 1000.0f};

/// Ray `i` through the facade, with its hit record; true on a hit.
bool FacadeRay(int i) {
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(RayOrigin(i), {0, 0, 1}, hit, kParams);
    benchmark::DoNotOptimize(hit.distance);
    return found;
}

/// Ray `i` on the bare world, with its hit point and normal; true on a hit.
bool RawRay(RawWorld& raw, int i) {
    const engine::Vector3 o = RayOrigin(i);
    const btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + 1000.0f);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    raw.world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    benchmark::DoNotOptimize(cb.m_hitNormalWorld);
    return cb.hasHit();
}

/// Runs `ray` once per iteration over the ray pattern; counts the hit rate.
template <class Ray>
void RunRays(benchmark::State& state, Ray&& ray) {
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        hits += ray(i);
        i = (i + 1) % kRays;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_RaycastFacade500(benchmark::State& state) {
    PhysicsBench e;
    RunRays(state, FacadeRay);
}
BENCHMARK(BM_RaycastFacade500)->Repetitions(9)->ReportAggregatesOnly(true);

// The same query without the hit record: what the record itself costs.
void BM_RaycastFacadeNoHitInfo500(benchmark::State& state) {
    PhysicsBench e;
    RunRays(state, [](int i) {
        const bool hit = engine::Physics::Raycast(RayOrigin(i), {0, 0, 1}, kParams);
        benchmark::DoNotOptimize(hit);
        return hit;
    });
}
BENCHMARK(BM_RaycastFacadeNoHitInfo500)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RaycastRawBullet500(benchmark::State& state) {
    RawWorld raw;
    RunRays(state, [&](int i) { return RawRay(raw, i); });
}
BENCHMARK(BM_RaycastRawBullet500)->Repetitions(9)->ReportAggregatesOnly(true);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both worlds in one loop, the whole ray pattern through each in turn: a load
// that comes and goes on the machine weighs on both sides alike. The "ratio"
// counter is the median of the per-pattern ratios, facade over raw Bullet.
void BM_RaycastFacadeOverRawBullet500(benchmark::State& state) {
    PhysicsBench e;
    RawWorld raw;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        for (int i = 0; i < kRays; ++i) FacadeRay(i);
        const double t1 = ThreadCpuSeconds();
        for (int i = 0; i < kRays; ++i) RawRay(raw, i);
        const double t2 = ThreadCpuSeconds();
        ratios.push_back((t1 - t0) / (t2 - t1));
    }
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : *middle;
}
BENCHMARK(BM_RaycastFacadeOverRawBullet500)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"ray cast facade / raw Bullet", "BM_RaycastFacade500", "BM_RaycastRawBullet500"},
         {"ray cast facade / raw Bullet, paired", "BM_RaycastFacadeOverRawBullet500", "", 1.2}});
}
