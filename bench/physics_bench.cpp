// Ray casts against 500 colliders: through the physics facade (transform
// sync check, layer and trigger filtering, inside-start rule, hit record)
// next to the same query on a bare Bullet world with the same boxes. A third
// of the rays run in the plane of a box face, which both worlds count as a
// hit. The facade must stay within 1.2x of raw Bullet: the median over
// repetitions of the paired measurement, which times both worlds in the same
// loop and fails when their answers differ.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include "BenchEngine.h"
#include "BenchRatios.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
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

/// The same ray pattern for both worlds: two thirds of them hit, half of
/// those along a box's top or bottom face.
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
        // The facade balances its broadphase trees once a batch has joined
        // them; the same trees here leave the ratio with what the facade adds.
        for (btDbvt& tree : broadphase.m_sets) tree.optimizeTopDown(8);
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

/// What a ray answered: the distance to its hit, or a negative one for a miss.
using Answer = float;
constexpr Answer kMiss = -1;

/// Ray `i` through the facade, with its hit record.
Answer FacadeRay(int i) {
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(RayOrigin(i), {0, 0, 1}, hit, kParams);
    const Answer answer = found ? hit.distance : kMiss;
    benchmark::DoNotOptimize(answer);
    return answer;
}

/// Ray `i` on the bare world, with its hit point and normal.
Answer RawRay(RawWorld& raw, int i) {
    const engine::Vector3 o = RayOrigin(i);
    const btVector3 from(o.x, o.y, o.z), to(o.x, o.y, o.z + 1000.0f);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    raw.world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    benchmark::DoNotOptimize(cb.m_hitNormalWorld);
    return cb.hasHit() ? cb.m_closestHitFraction * 1000.0f : kMiss;
}

/// Whether two answers agree: both miss, or both hit at the same distance.
bool SameAnswer(Answer a, Answer b) {
    return (a < 0) == (b < 0) && std::fabs(a - b) < 1e-3f;
}

/// Runs `ray` once per iteration over the ray pattern. Counters: the hit
/// rate, and the rays of the pattern's first pass that hit (what the two
/// worlds must agree on).
template <class Ray>
void RunRays(benchmark::State& state, Ray&& ray) {
    int i = 0;
    long hits = 0;
    long pass = 0;
    int patternHits = 0;
    for (auto _ : state) {
        const bool hit = ray(i) >= 0;
        hits += hit ? 1 : 0;
        if (pass == 0 && hit) ++patternHits;
        if (++i == kRays) {
            i = 0;
            ++pass;
        }
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["patternHits"] = pass > 0 ? patternHits : -1;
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
        return hit ? Answer{0} : kMiss;
    });
}
BENCHMARK(BM_RaycastFacadeNoHitInfo500)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RaycastRawBullet500(benchmark::State& state) {
    RawWorld raw;
    RunRays(state, [&](int i) { return RawRay(raw, i); });
}
BENCHMARK(BM_RaycastRawBullet500)->Repetitions(9)->ReportAggregatesOnly(true);

// Both worlds in one loop, the whole ray pattern through each in turn: a load
// that comes and goes on the machine weighs on both sides alike. The "ratio"
// counter is the median of the per-pattern ratios, facade over raw Bullet;
// the run fails at the first ray the two worlds answer differently.
void BM_RaycastFacadeOverRawBullet500(benchmark::State& state) {
    PhysicsBench e;
    RawWorld raw;
    std::vector<double> ratios;
    std::vector<Answer> facade(kRays), bare(kRays);
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        for (int i = 0; i < kRays; ++i) facade[static_cast<std::size_t>(i)] = FacadeRay(i);
        const double t1 = ThreadCpuSeconds();
        for (int i = 0; i < kRays; ++i) bare[static_cast<std::size_t>(i)] = RawRay(raw, i);
        const double t2 = ThreadCpuSeconds();
        ratios.push_back((t1 - t0) / (t2 - t1));
        for (std::size_t i = 0; i < facade.size(); ++i) {
            if (SameAnswer(facade[i], bare[i])) continue;
            state.SkipWithError(("ray " + std::to_string(i) + ": the facade answers " +
                                 std::to_string(facade[i]) + ", raw Bullet " +
                                 std::to_string(bare[i]))
                                    .c_str());
            return;
        }
    }
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_RaycastFacadeOverRawBullet500)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(
        argc, argv,
        {{"ray cast facade / raw Bullet", "BM_RaycastFacade500", "BM_RaycastRawBullet500", 0,
          "patternHits"},
         {"ray cast facade / raw Bullet, paired", "BM_RaycastFacadeOverRawBullet500", "", 1.2}});
}
