// Every level of the packaged level list draws what a person sees in it: a
// camera shows only renderers, so a player who plays from the picture alone
// could neither find an enemy without them nor tell its head from its body,
// a barrel from a cover or a hostage from its rope. Each level is built as
// packaged (never woken) and read as the picture would: the enabled renderers
// and their materials' colours.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/Layers.h"
#include "engine/core/JsonFields.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/combat/enemies/TankController.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/combat/targets/SpecialTargets.h"
#include "game/player/Cover.h"
#include "game/player/PathControllers.h"
#include "game/player/hits/AsBulletHiter.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;

void RegisterTypesOnly(engine::TypeRegistry& types, engine::LoadHooks&) {
    app::RegisterLayerTypes(types);
}

/// The addresses the game scene's level manager lists, in file order.
std::vector<std::string> ListedLevels() {
    const auto scene = engine::ReadJsonFile(fs::path(SCOPELINE_ASSETS_DIR) / "Scenes/Game.json");
    std::vector<std::string> addresses;
    if (!scene) return addresses;
    for (const auto& object : (*scene)["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "LevelManager")
                for (const auto& entry : component["fields"]["levelList"])
                    if (const auto a = entry.value("asset", "");
                        !a.empty() &&
                        std::find(addresses.begin(), addresses.end(), a) == addresses.end())
                        addresses.push_back(a);
    return addresses;
}

/// What a person tells apart at a glance; each colour of a level belongs to one.
enum class Kind { Ground, EnemyHead, EnemyBody, Cover, Explosive, Hostage, Rope, Vehicle, Other };

const char* KindName(Kind kind) {
    static const std::map<Kind, const char*> names{{Kind::Ground, "the ground"},
                                                   {Kind::EnemyHead, "an enemy's head"},
                                                   {Kind::EnemyBody, "an enemy's body"},
                                                   {Kind::Cover, "a cover"},
                                                   {Kind::Explosive, "an explosive"},
                                                   {Kind::Hostage, "the hostage"},
                                                   {Kind::Rope, "the rope"},
                                                   {Kind::Vehicle, "a vehicle"},
                                                   {Kind::Other, "a prop"}};
    return names.at(kind);
}

/// The colour an object is drawn in: its first enabled renderer with a material.
std::optional<engine::Color> DrawnColour(const GameObject& object) {
    for (const auto& renderer : object.GetComponents<engine::Renderer>()) {
        const bool mesh = dynamic_cast<const engine::MeshRenderer*>(renderer.get()) ||
                          dynamic_cast<const engine::SkinnedMeshRenderer*>(renderer.get());
        if (!mesh || !renderer->enabled()) continue;
        if (const auto material = renderer->sharedMaterial()) return material->color();
    }
    return std::nullopt;
}

/// The object itself when drawn, else its first drawn descendant (a rope's model).
const GameObject* DrawnPart(const GameObject& object) {
    if (DrawnColour(object)) return &object;
    for (const auto* child : object.transform().children())
        if (const auto* part = DrawnPart(*child->gameObject())) return part;
    return nullptr;
}

std::string Describe(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

std::string Describe(engine::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

class PackagedRenderersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(RegisterTypesOnly, SCOPELINE_ASSETS_DIR, false);
    }

    /// Builds the level's objects without waking them; every object, inactive ones too.
    std::vector<Ref<GameObject>> Build(const std::string& address) {
        const auto file = engine::ReadJsonFile(fs::path(SCOPELINE_ASSETS_DIR) / "Addressables" /
                                               (address + ".json"));
        EXPECT_TRUE(file) << address;
        std::vector<Ref<GameObject>> all;
        if (!file) return all;
        auto& scenes = engine::Engine::Get().Scenes();
        keep_ = scenes.BuildObjects(*file, scenes.TargetForNewObjects(), address);
        for (const auto& root : keep_) Collect(*root, all);
        return all;
    }

    /// Notes that `object` is drawn as `kind`, or that it is not drawn at all.
    void Expect(const std::string& level, const GameObject& object, Kind kind) {
        const auto* part = DrawnPart(object);
        if (!part) {
            ADD_FAILURE() << level << ": " << object.name() << " (" << KindName(kind)
                          << ") has no enabled renderer with a material";
            return;
        }
        kinds_[part] = kind;
    }

    /// A collider's shape is what the part looks like: the drawn box is the collider's box.
    static void ExpectFitsCollider(const std::string& level, const GameObject& object) {
        const auto renderer = object.GetComponent<engine::Renderer>();
        if (!renderer) return;
        std::optional<engine::Bounds> shape;
        if (const auto box = object.GetComponent<engine::BoxCollider>())
            shape = engine::Bounds{box->center(), box->size() * 0.5f};
        else if (const auto sphere = object.GetComponent<engine::SphereCollider>())
            shape = engine::Bounds{sphere->center(), engine::Vector3::one() * sphere->radius()};
        if (!shape) return;
        const auto drawn = renderer->localBounds();
        EXPECT_TRUE(drawn.center == shape->center && drawn.extents == shape->extents)
            << level << ": " << object.name() << " is drawn as a box of size "
            << Describe(drawn.size()) << " at " << Describe(drawn.center) << ", its collider's is "
            << Describe(shape->size()) << " at " << Describe(shape->center);
    }

    /// Destroys the level built last.
    void Unload() {
        for (const auto& root : keep_) engine::DestroyImmediate(engine::RefTo(root.get()));
        keep_.clear();
    }

    std::map<const GameObject*, Kind> kinds_;

private:
    static void Collect(GameObject& object, std::vector<Ref<GameObject>>& into) {
        into.push_back(engine::RefTo(&object));
        for (auto* child : object.transform().children()) Collect(*child->gameObject(), into);
    }

    std::vector<std::shared_ptr<GameObject>> keep_;
};

/// Stops of the player's paths: a person sees the cover the player takes there.
bool IsStop(const Ref<GameObject>& waypoint) {
    const auto parent = waypoint->transform().parent();
    if (!parent) return false;
    const auto& owner = *parent->gameObject();
    if (!owner.GetComponent<Controller::WPController>() &&
        !owner.GetComponent<Controller::SelectionWPController>())
        return false;
    const auto cover = waypoint->GetComponent<Controller::Cover>();
    return cover && cover->coverType != Enumerations::CoverEnums::NonStop;
}

bool IsCoverName(const std::string& name) {
    return name == "CoverWall" || name == "CoverProps";
}

/// The cover standing at a stop: one within two units of the waypoint.
const GameObject* CoverAt(const Ref<GameObject>& waypoint,
                          const std::vector<Ref<GameObject>>& all) {
    for (const auto& object : all)
        if (IsCoverName(object->name()) &&
            (object->transform().position() - waypoint->transform().position()).magnitude() <= 2)
            return object.get();
    return nullptr;
}

TEST_F(PackagedRenderersTest, EveryListedLevelDrawsWhatAPersonSeesInColoursToldApart) {
    const auto levels = ListedLevels();
    ASSERT_GE(levels.size(), 10u);
    for (const auto& level : levels) {
        kinds_.clear();
        const auto all = Build(level);
        ASSERT_FALSE(all.empty()) << level;
        bool ground = false;
        for (const auto& object : all) {
            if (object->name() == "Ground") {
                ground = true;
                Expect(level, *object, Kind::Ground);
            }
            if (object->CompareTag("Enemy")) {
                for (const auto& [part, kind] :
                     {std::pair{"Head", Kind::EnemyHead}, std::pair{"Body", Kind::EnemyBody}}) {
                    auto* t = object->transform().Find(part);
                    if (!t) {
                        ADD_FAILURE()
                            << level << ": enemy " << object->name() << " has no " << part;
                        continue;
                    }
                    Expect(level, *t->gameObject(), kind);
                    ExpectFitsCollider(level, *t->gameObject());
                }
                continue;
            }
            if (IsStop(object)) {
                if (const auto* cover = CoverAt(object, all))
                    Expect(level, *cover, Kind::Cover);
                else
                    ADD_FAILURE() << level << ": the stop " << object->name() << " has no cover";
            }
            const bool enemyPart = object->transform().parent() &&
                                   object->transform().parent()->gameObject()->CompareTag("Enemy");
            if (enemyPart) continue;
            // Whatever reacts to a shot is a target a person must see.
            if (object->GetComponent<Controller::AsBulletHiter>() ||
                object->GetComponent<Controller::TankController>()) {
                Kind kind = Kind::Other;
                if (object->GetComponent<Miscellaneous::Explosive>()) kind = Kind::Explosive;
                if (object->GetComponent<Controller::Hit_Ally>()) kind = Kind::Hostage;
                if (object->GetComponent<Controller::Hit_Lock>()) kind = Kind::Rope;
                if (object->CompareTag("Vehicle")) kind = Kind::Vehicle;
                Expect(level, *object, kind);
                ExpectFitsCollider(level, *object);
            }
        }
        EXPECT_TRUE(ground) << level << ": no ground";
        // Every other drawn object is a prop; then no colour may stand for two kinds.
        for (const auto& object : all)
            if (DrawnColour(*object) && !kinds_.count(object.get()))
                kinds_[object.get()] = Kind::Other;
        std::vector<std::pair<engine::Color, std::pair<Kind, std::string>>> seen;
        for (const auto& [object, kind] : kinds_) {
            const auto colour = *DrawnColour(*object);
            for (const auto& [other, owner] : seen)
                if (other == colour && owner.first != kind)
                    ADD_FAILURE() << level << ": " << object->name() << " (" << KindName(kind)
                                  << ") and " << owner.second << " (" << KindName(owner.first)
                                  << ") share the colour " << Describe(colour);
            seen.push_back({colour, {kind, object->name()}});
        }
        Unload();
    }
    // A renderer field the loader could not read leaves the default box: it is logged.
    EXPECT_FALSE(logs.Contains("MeshRenderer")) << "a renderer field was refused";
}

}  // namespace
