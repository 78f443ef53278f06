#pragma once
// The include rule of the source tree: a file includes headers of its own
// layer or of lower ones, never of a higher one. Each library has one folder.
// Layers, lowest first: engine core (engine/core, engine/math) < engine
// subsystems (the other engine/ folders) < engine install list (files
// directly in engine/) < platform < foundation < services < start-up
// (startup/) < game (game/) < kits < app. The kits (kits/) build on the
// engine alone, so they may include only the engine and themselves. Tests and
// benchmarks stand above every layer and are not checked.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layer_rules {

struct Layer {
    int rank;                 // higher stands above lower
    std::string_view name;    // for messages
    bool engineOnly = false;  // may include the engine's layers and its own only
};

/// The layer of a path relative to the source root ("engine/core/Log.h");
/// none for paths outside every layer (tests, benchmarks, system headers).
[[nodiscard]] std::optional<Layer> LayerOf(std::string_view relativePath);

struct UpwardInclude {
    std::string file;  // relative to the root
    int line = 0;
    std::string header;  // as written in the include
    std::string fileLayer;
    std::string headerLayer;

    /// "file:line includes header (fileLayer may not include headerLayer)".
    [[nodiscard]] std::string Describe() const;
};

struct Report {
    int filesScanned = 0;
    int includesChecked = 0;  // quoted includes of a layered header
    std::vector<UpwardInclude> upward;
};

/// Reads every source and header under the layer folders of `root`.
[[nodiscard]] Report CheckTree(const std::filesystem::path& root);

}  // namespace layer_rules
