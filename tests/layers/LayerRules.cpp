/*
 * Finds includes that go against the layer order by comparing folder names, without compiling
 * anything. CheckTree walks the layer folders, takes the quoted header from each line and maps
 * both the file and the header to a Layer through LayerOf. MayNotInclude then compares the two,
 * and each refusal goes into the report. Headers are judged by their text alone, so they need not
 * exist, but their path must start at the source root to have a layer.
 */
#include "layers/LayerRules.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace layer_rules {
namespace {

// The prefix ends in a slash so that a folder such as "gamex/" does not pass for "game/".
struct Rule {
    std::string_view prefix;
    Layer layer;
};

constexpr Layer kEngineCore{0, "engine core"};
constexpr Layer kEngineSubsystems{1, "engine subsystems"};
constexpr Layer kEngineInstall{2, "engine install list"};

// The bound for engineOnly layers: the engine's ranks must stay at or below it and all others
// above it.
constexpr int kHighestEngineRank = kEngineInstall.rank;

// One folder prefix per library; the engine's own three come from its folders below.
constexpr std::array kRules{
    Rule{"engine/core/", kEngineCore},
    Rule{"engine/math/", kEngineCore},
    Rule{"platform/", {3, "platform"}},
    Rule{"foundation/", {4, "foundation"}},
    Rule{"services/", {5, "services"}},
    Rule{"startup/", {6, "start-up"}},
    Rule{"game/", {7, "game"}},
    // Links the engine only, so it may include nothing else, whatever stands below.
    Rule{"kits/", {8, "kits", true}},
    Rule{"app/", {9, "app"}},
};

// The folders that get walked. A new library needs an entry here as well as in kRules; with a rule
// alone, headers in it are ranked but its own files are not read.
constexpr std::array<std::string_view, 8> kLayerFolders{
    "engine", "platform", "foundation", "services", "startup", "game", "kits", "app"};

// The comparison is case-sensitive, and files with other extensions are left out of the counts.
bool IsSourceOrHeader(const std::filesystem::path& path) {
    const auto ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".inl" || ext == ".cpp" || ext == ".cc";
}

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

/// The header of a quoted include line (`#include "x/y.h"`, spaces allowed); none otherwise.
std::optional<std::string> QuotedInclude(std::string_view line) {
    line = SkipSpaces(line);
    if (!line.starts_with('#')) return std::nullopt;
    line = SkipSpaces(line.substr(1));
    constexpr std::string_view directive = "include";
    if (!line.starts_with(directive)) return std::nullopt;
    line = SkipSpaces(line.substr(directive.size()));
    // Angle-bracket includes end here, and so does a longer directive such as include_next, whose
    // remainder does not start with a quote.
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);
    const auto end = line.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    // Copied, because the view points into the caller's line buffer, which the next read
    // overwrites.
    return std::string(line.substr(0, end));
}

// Rank decides first. For kits (8) a lower rank is not enough: platform (3) is above the engine's
// highest rank (2) and is not kits itself, so it is refused.
bool MayNotInclude(const Layer& file, const Layer& header) {
    if (header.rank > file.rank) return true;
    return file.engineOnly && header.rank > kHighestEngineRank && header.rank != file.rank;
}

}  // namespace

std::optional<Layer> LayerOf(std::string_view path) {
    // Runs before the general engine/ case, so core and math are not taken for subsystems.
    for (const auto& rule : kRules)
        if (path.starts_with(rule.prefix)) return rule.layer;
    constexpr std::string_view engine = "engine/";
    if (!path.starts_with(engine)) return std::nullopt;
    // Under engine/: a sub-folder is a subsystem, a file of its own is the install list.
    const bool inFolder = path.find('/', engine.size()) != std::string_view::npos;
    // "engine/ui/Ui.h" has another slash after "engine/" and is a subsystem; "engine/Subsystems.h"
    // has none.
    return inFolder ? kEngineSubsystems : kEngineInstall;
}

std::string UpwardInclude::Describe() const {
    return file + ":" + std::to_string(line) + " includes " + header + " (" + fileLayer +
           " may not include " + headerLayer + ")";
}

Report CheckTree(const std::filesystem::path& root) {
    Report report;
    for (const auto folder : kLayerFolders) {
        std::error_code ec;
        const auto dir = root / folder;
        // A missing folder is skipped without an error, so a partial tree can be checked too.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file() && IsSourceOrHeader(entry.path()))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // stable messages
        for (const auto& path : files) {
            // Forward slashes on every platform, as the prefixes in kRules expect.
            const auto relative = path.lexically_relative(root).generic_string();
            const auto fileLayer = LayerOf(relative);
            if (!fileLayer) continue;
            ++report.filesScanned;
            std::ifstream in(path);
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                const auto header = QuotedInclude(text);
                if (!header) continue;
                const auto headerLayer = LayerOf(*header);
                if (!headerLayer) continue;
                // Counts permitted includes too, so a caller can tell that the check had something
                // to work on.
                ++report.includesChecked;
                if (MayNotInclude(*fileLayer, *headerLayer))
                    report.upward.push_back({relative, line, *header, std::string(fileLayer->name),
                                             std::string(headerLayer->name)});
            }
        }
    }
    return report;
}

}  // namespace layer_rules
