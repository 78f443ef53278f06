// Every packaged scene and prefab names each of its objects once: two objects
// under one id make every reference to that id point at whichever loads last,
// which the loader cannot tell from an intended reference.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SourceTree.h"

namespace {

TEST(PackagedIds, EveryPackagedFileNamesEachObjectOnce) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SCOPELINE_ASSETS_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const auto document = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
        if (!document.is_object() || !document.contains("objects") ||
            !document["objects"].is_array())
            continue;
        ++files;
        std::map<long long, std::string> names;
        for (const auto& object : document["objects"]) {
            if (!object.contains("id") || !object["id"].is_number_integer()) continue;
            const auto id = object["id"].get<long long>();
            const auto name = object.value("name", std::string());
            const auto [it, added] = names.emplace(id, name);
            EXPECT_TRUE(added) << entry.path().lexically_relative(SCOPELINE_ASSETS_DIR).string()
                               << ": id " << id << " names both \"" << it->second << "\" and \""
                               << name << "\"";
        }
    }
    EXPECT_GT(files, 10);  // a walk that found nothing would pass vacuously
}

}  // namespace
