/*
 * Owns the launch's single physics world, loads the project's physics settings and forwards the
 * static physics calls to that world. InstallPhysics reads the settings, builds the world from
 * them and hooks its step into the engine's physics phase. From then on the facade looks the world
 * up through Current() on each call, so replacing or removing it takes effect at once. Without a
 * world, queries report nothing, setters do nothing, and layer names, layer rules and gravity come
 * from built-in defaults.
 */
#include "engine/physics/Physics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// ---- the launch's world -------------------------------------------------------------

namespace {
std::unique_ptr<PhysicsWorld>& TheWorld() {
    static std::unique_ptr<PhysicsWorld> world;
    // world has static storage, so the lambda reaches it without a capture and clears the same
    // pointer that the accessor hands out.
    static ResetOnce reset([] { world.reset(); });
    return world;
}
}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    return TheWorld().get();
}

void PhysicsWorld::SetCurrent(std::unique_ptr<PhysicsWorld> world) {
    // The old world first, so colliders it still lists forget it.
    TheWorld().reset();
    // reset() empties the pointer before it destroys the old world, so Current() is null while
    // that destructor runs. A move assignment alone would already show the new world at that
    // point.
    TheWorld() = std::move(world);
}

// ---- settings ----------------------------------------------------------------------

namespace {
constexpr const char* kSettingsTag = "ProjectSettings";

// Accepts a layer as an integer or as a name and returns -1 for anything else, including a float
// such as 4.0. Names are compared with the table in s as it stands, so custom names must be loaded
// first.
int LayerOf(const nlohmann::json& v, const PhysicsSettings& s) {
    if (v.is_number_integer()) {
        const int layer = v.get<int>();
        return layer >= 0 && layer < 32 ? layer : -1;
    }
    if (v.is_string())
        for (int i = 0; i < 32; ++i)
            if (!s.layerNames[static_cast<std::size_t>(i)].empty() &&
                s.layerNames[static_cast<std::size_t>(i)] == v.get<std::string>())
                return i;
    return -1;
}

// Entries overwrite single slots, so layers the file doesn't mention keep the names already in s.
void ReadLayers(const nlohmann::json& layers, PhysicsSettings& s) {
    if (!layers.is_object()) {
        Log(LogType::Warning, "\"layers\" is not an object of number to name; built-in names kept.",
            kSettingsTag);
        return;
    }
    for (const auto& [key, value] : layers.items()) {
        int layer = -1;
        try {
            std::size_t used = 0;
            layer = std::stoi(key, &used);
            // stoi stops at the first character it can't use, so "8x" yields 8 with used at 1.
            // Comparing used with the key's length of 2 rejects it.
            if (used != key.size()) layer = -1;
        } catch (const std::exception&) {
            // stoi throws when the key doesn't start with a number or the number doesn't fit an
            // int; both end up as a skipped entry, not a failed load.
            layer = -1;
        }
        if (layer < 0 || layer > 31 || !value.is_string()) {
            Log(LogType::Warning,
                "layer entry \"" + key + "\" skipped: needs a number 0-31 and a name.",
                kSettingsTag);
            continue;
        }
        s.layerNames[static_cast<std::size_t>(layer)] = value.get<std::string>();
    }
}

void ReadMatrix(const nlohmann::json& matrix, PhysicsSettings& s) {
    // The contains() test must come first, because operator[] on a const object requires the key
    // to exist.
    const nlohmann::json* ignore =
        matrix.is_object() && matrix.contains("ignore") ? &matrix["ignore"] : nullptr;
    if (!ignore || !ignore->is_array()) {
        Log(LogType::Warning,
            "\"collisionMatrix\" needs an \"ignore\" list of layer pairs; all layers collide.",
            kSettingsTag);
        return;
    }
    // Pairs can only clear bits here, so the order of the list doesn't matter and a repeated pair
    // changes nothing.
    for (const auto& pair : *ignore) {
        const int a = pair.is_array() && pair.size() == 2 ? LayerOf(pair[0], s) : -1;
        const int b = pair.is_array() && pair.size() == 2 ? LayerOf(pair[1], s) : -1;
        if (a < 0 || b < 0) {
            Log(LogType::Warning,
                "collision matrix entry " + pair.dump() + " skipped: not a pair of known layers.",
                kSettingsTag);
            continue;
        }
        s.SetLayersCollide(a, b, false);
    }
}
}  // namespace

PhysicsSettings PhysicsSettings::Defaults() {
    // collisionMasks has no initializer of its own, so the fill below is what gives it a value;
    // gravity comes from its member initializer.
    PhysicsSettings s;
    s.layerNames[0] = "Default";
    s.layerNames[1] = "TransparentFX";
    s.layerNames[2] = "Ignore Raycast";
    s.layerNames[4] = "Water";
    s.layerNames[5] = "UI";
    s.collisionMasks.fill(0xFFFFFFFFu);
    return s;
}

// Writes both rows so that a lookup gives the same answer whichever layer comes first. Starting
// from full masks, (4, 8, false) clears bit 8 of row 4, leaving 0xFFFFFEFF, and bit 4 of row 8,
// leaving 0xFFFFFFEF. With a equal to b both references name one row, and a layer stops colliding
// with itself.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& rowA = collisionMasks[static_cast<std::size_t>(a)];
    auto& rowB = collisionMasks[static_cast<std::size_t>(b)];
    if (collide) {
        // The unsigned 1u keeps the shift well defined for layer 31, the top bit.
        rowA |= 1u << b;
        rowB |= 1u << a;
    } else {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    }
}

PhysicsSettings PhysicsSettings::Read(const std::filesystem::path& file) {
    PhysicsSettings s = Defaults();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::exists(file, ec)) return s;
    auto json = ReadJsonFile(file);
    if (!json || !json->is_object()) return s;
    // Layers go before the matrix, whose pairs may use names defined in this same file.
    if (json->contains("layers")) ReadLayers((*json)["layers"], s);
    if (json->contains("collisionMatrix")) ReadMatrix((*json)["collisionMatrix"], s);
    if (json->contains("gravity")) {
        const auto& g = (*json)["gravity"];
        // Each component is checked first because get<float>() throws on a value such as a string.
        // One bad component rejects the whole vector.
        if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() &&
            g[2].is_number())
            s.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
        else
            Log(LogType::Warning, "\"gravity\" is not [x, y, z]; using (0, -9.81, 0).",
                kSettingsTag);
    }
    return s;
}

// ---- layer names -------------------------------------------------------------------

namespace {
// The returned reference points into the live world when there is one, so don't keep it across
// SetCurrent().
const PhysicsSettings& CurrentSettings() {
    if (auto* world = PhysicsWorld::Current()) return world->settings();
    static const PhysicsSettings defaults = PhysicsSettings::Defaults();
    return defaults;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = CurrentSettings().layerNames;
    for (int i = 0; i < 32; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() &&
            names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// An empty result means either an out-of-range number or a layer that has no name.
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return CurrentSettings().layerNames[static_cast<std::size_t>(layer)];
}

// Unknown names add no bit, so a list with no known name gives 0. With the built-in names,
// "Default" and "Water" give 1 | 16 = 17.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    // A mask that includes layer 31 comes out negative as an int, but its bits are unchanged.
    return static_cast<int>(mask);
}

// ---- facade ------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, &hitInfo, params);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, nullptr, params);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    return world ? world->RaycastAll(origin, direction, params) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    std::vector<RaycastHit> hits;
    // The false argument asks for the nearest hit only. front() relies on a true result meaning
    // that hits holds at least one entry.
    if (!world || !world->SphereCast(origin, radius, direction, hits, false, params)) return false;
    hitInfo = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction,
                                               const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    std::vector<RaycastHit> hits;
    if (world) world->SphereCast(origin, radius, direction, hits, true, params);
    return hits;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius,
                                                  const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(position, radius, params, false)
                 : std::vector<Ref<Collider>>{};
}

bool Physics::CheckSphere(const Vector3& position, float radius, const QueryParams& params) {
    auto* world = PhysicsWorld::Current();
    // Passing true lets the world stop at the first collider, since only emptiness matters here.
    return world && !world->OverlapSphere(position, radius, params, true).empty();
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (auto* world = PhysicsWorld::Current()) world->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    auto* world = PhysicsWorld::Current();
    return world && world->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    auto* world = PhysicsWorld::Current();
    // Without a world the call ends before the range check, so bad numbers log nothing in that
    // case.
    if (!world) return;
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31.");
        return;
    }
    world->settings().SetLayersCollide(layer1, layer2, !ignore);
    // The line above edits the settings directly, so the world has to be told that its layer rules
    // are different now.
    world->LayerRulesChanged();
}

// Reading one row is enough because the matrix is symmetric. Out-of-range layers count as not
// ignored, and without a world the answer is false for every pair.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (CurrentSettings().collisionMasks[static_cast<std::size_t>(layer1)] & (1u << layer2)) ==
           0;
}

Vector3 Physics::gravity() {
    return CurrentSettings().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (auto* world = PhysicsWorld::Current()) world->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    auto* world = PhysicsWorld::Current();
    // Without a world this gives true, the same value a new world starts with.
    return !world || world->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* world = PhysicsWorld::Current()) world->queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
    if (auto* world = PhysicsWorld::Current()) world->SyncTransforms();
}

// ---- installation ------------------------------------------------------------------

void InstallPhysics(Engine& engine) {
    PhysicsWorld::SetCurrent(std::make_unique<PhysicsWorld>(
        PhysicsSettings::Read(engine.Options().assetsDir / "ProjectSettings.json")));
    engine.AddSystem(SystemPhase::Physics, [] {
        // The world is looked up on every step, not captured, so the callback stays valid after
        // the world is replaced and idles when there is none.
        if (auto* world = PhysicsWorld::Current()) world->Step(Time::fixedDeltaTime());
    });
    auto& types = engine.Types();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<Rigidbody>();
    types.Register<CharacterController>();
}

}  // namespace engine
