#include "foundation/localisation/DataStores.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace QuorvaleGames::Localization {
namespace {

std::vector<std::string> SplitPaths(const std::string& paths) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= paths.size()) {
        std::size_t end = paths.find(',', start);
        if (end == std::string::npos) end = paths.size();
        if (end > start) parts.push_back(paths.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

void BaseDataStore::Describe(engine::Describer& d) {
    d.Field("Data", Data);
}

bool RawDataStore::Import() {
    const auto paths = SplitPaths(importPaths);
    if (paths.empty()) return false;
    // Built aside, so a sheet that cannot be read leaves the stored texts as they were.
    LocalizedTextTable table;
    for (const auto& path : paths) {
        if (!DataUtility::Parse(path, '\t', false, table)) {
            engine::LogError(name() + ": import stopped; the stored texts are kept.");
            return false;
        }
    }
    Data = std::move(table);
    return true;
}

void RawDataStore::Describe(engine::Describer& d) {
    BaseDataStore::Describe(d);
    d.Field("importPaths", importPaths);
}

}  // namespace QuorvaleGames::Localization
