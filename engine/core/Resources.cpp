/*
 * Turns a name into a shared asset: the cache is tried first, then the JSON file of that name is
 * read, a type is picked from the registry, and an object is made and filled in. References to
 * other assets go back through the same load, so one call can bring in a whole graph. Ready-made
 * assets can be put straight into the cache, which has no lock, so calls must not overlap across
 * threads.
 */
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Asset>> byPath;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

bool IsPackagedName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    const std::filesystem::path p{std::string(name)};
    // Whole path parts are compared, so "ui/../x" is refused while "ui/a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

std::filesystem::path Resources::ResourcesFolder() {
    return Engine::Get().Options().assetsDir / "Resources";
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const std::type_info* expected) {
    auto& cache = TheCache();
    const std::string key(path);
    // A hit needs no running engine and is not checked against `expected`.
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second;
    if (!Engine::IsRunning()) return nullptr;
    if (!IsPackagedName(key)) {
        LogError("Resources: '" + key + "' is not a name inside the Resources folder; refused.");
        return nullptr;
    }
    const auto file = ResourcesFolder() / (key + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    auto j = ReadJsonFile(file);
    if (!j || !j->is_object()) {
        LogError("Resources: '" + key + "' is not a readable asset file.");
        return nullptr;
    }
    auto& types = Engine::Get().Types();
    const TypeEntry* entry = nullptr;
    // A "$type" string wins over `expected`; if that name is unknown, the load fails without
    // trying `expected`.
    if (j->contains("$type") && (*j)["$type"].is_string())
        entry = types.Find((*j)["$type"].get<std::string>());
    else if (expected)
        entry = types.Find(std::type_index(*expected));
    if (!entry || !entry->makeAsset) {
        LogError("Resources: '" + key + "' names no registered asset type.");
        return nullptr;
    }
    auto asset = entry->makeAsset();
    asset->SetName(std::filesystem::path(key).filename().string());
    // Cached before its fields are read, so self references resolve.
    cache.byPath[key] = asset;
    const RefResolver resolve = [](const nlohmann::json& v,
                                   RefSlot& slot) -> std::shared_ptr<Object> {
        if (v.is_object() && v.contains("asset") && v["asset"].is_string())
            return LoadAsset(v["asset"].get<std::string>(), &slot.TargetType());
        return nullptr;
    };
    const nlohmann::json& fields = j->contains("fields") ? (*j)["fields"] : *j;
    ReadFields(DescribeOf(*asset), fields, "Resources/" + key, resolve);
    // Runs after the asset's own fields are read. If A refers to B and B back to A, B can get here
    // while A is still partly filled.
    Guarded([&] { asset->OnLoaded(); });
    return asset;
}

void Resources::Add(std::string path, std::shared_ptr<Asset> asset) {
    TheCache().byPath[std::move(path)] = std::move(asset);
}

void Resources::Clear() {
    TheCache().byPath.clear();
}

}  // namespace engine
