#pragma once
// Data and configuration assets (packaged resources). Loaded once per path
// and shared: every load and reference returns the same mutable object for
// the run. A missing path returns null and is not cached. Assets may also be
// made in memory.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class Asset : public Object {
public:
    /// Fields read from the asset file.
    virtual void Describe(Describer& /*d*/) {}
    /// Runs once after the fields were read (the engine's OnEnable of data assets).
    virtual void OnLoaded() {}
};

/// True when `name` (a resource path, an address) stays inside the folder it
/// is joined to: not empty, not absolute, no ".." part. Packaged data and
/// saves name assets; neither may reach a file outside the assets.
[[nodiscard]] bool IsPackagedName(std::string_view name);

class Resources {
public:
    /// The asset at "<assets>/Resources/<path>.json", read into T; null when
    /// the file is absent or does not hold a T, and (logged) when `path` is
    /// not a packaged name. Shared per path.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, &typeid(T)));
    }
    /// Untyped load: the file's "$type" (or `expected` when the file names none).
    [[nodiscard]] static std::shared_ptr<Asset> LoadAsset(std::string_view path,
                                                          const std::type_info* expected = nullptr);
    /// Registers an in-memory asset under a path (tests, generated data).
    static void Add(std::string path, std::shared_ptr<Asset> asset);
    /// Drops the cache (new launch).
    static void Clear();
    /// Releases assets nothing refers to any more. Data assets stay shared and
    /// mutable for the whole run, and headless nothing holds pixels, so this
    /// releases nothing; screens call it where a device would free memory.
    static void UnloadUnusedAssets() {}
    [[nodiscard]] static std::filesystem::path ResourcesFolder();
};

}  // namespace engine
