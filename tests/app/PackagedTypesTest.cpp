// Every type the packaged scenes, prefabs and asset files name is registered
// by the layers the app launches with. A type some registrar forgets is only
// logged and skipped where its file loads, which a test running that file's
// level may never notice.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/Layers.h"
#include "engine/core/JsonFields.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The layers' types without their load hooks: nothing needs to start.
void RegisterTypesOnly(engine::TypeRegistry& types, engine::LoadHooks&) {
    app::RegisterLayerTypes(types);
}

class PackagedTypesTest : public testing_support::EngineTest {
protected:
    /// Notes in `missing_` the component types `v` names that are not registered:
    /// those of its objects' components, and those its references and overrides pick.
    void CheckComponents(const json& v, const std::string& file) {
        if (v.is_object()) {
            if (const auto c = v.find("component"); c != v.end() && c->is_string())
                CheckComponent(c->get<std::string>(), file);
            if (const auto list = v.find("components"); list != v.end() && list->is_array())
                for (const auto& c : *list)
                    if (c.is_object() && c.contains("type") && c["type"].is_string())
                        CheckComponent(c["type"].get<std::string>(), file);
        }
        // A JSON scalar iterates over itself: only objects and arrays recurse.
        if (v.is_structured())
            for (const auto& item : v) CheckComponents(item, file);
    }
    void CheckComponent(const std::string& name, const std::string& file) {
        ++checked_;
        const auto* entry = types_->Find(name);
        if (!entry || !entry->makeComponent) missing_.push_back(file + ": component " + name);
    }
    void CheckAsset(const json& root, const std::string& file) {
        const auto type = root.find("$type");
        if (type == root.end() || !type->is_string()) return;
        ++checked_;
        const auto* entry = types_->Find(type->get<std::string>());
        if (!entry || !entry->makeAsset)
            missing_.push_back(file + ": asset " + type->get<std::string>());
    }

    const engine::TypeRegistry* types_ = nullptr;
    std::vector<std::string> missing_;
    int checked_ = 0;
};

TEST_F(PackagedTypesTest, EveryTypeAPackagedFileNamesIsRegistered) {
    types_ = &Launch(RegisterTypesOnly, {}, false).Types();
    // No name is registered twice, so the order the registrars run in changes nothing.
    EXPECT_FALSE(logs.Contains("is already registered"));

    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(SCOPELINE_ASSETS_DIR))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const auto relative = path.lexically_relative(SCOPELINE_ASSETS_DIR).generic_string();
        const auto root = engine::ReadJsonFile(path);
        ASSERT_TRUE(root) << relative;
        CheckComponents(*root, relative);
        if (root->is_object()) CheckAsset(*root, relative);
    }
    EXPECT_GT(checked_, 1000) << "the packaged files name fewer types than expected";
    for (const auto& m : missing_) ADD_FAILURE() << "not registered: " << m;
}

}  // namespace
