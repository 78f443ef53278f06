#pragma once
// Fixture for the vehicle kit: an engine on the kit's small test settings
// (key and mouse axes, two scenes in the build list) with the kit types
// registered, and helpers that build objects in code.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "kits/vehicles/Vehicles.h"
#include "support/EngineTest.h"

namespace kit_testing {

class KitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks&) { kits::RegisterKitTypes(types); },
            TestData("kits"), false);
    }

    static engine::Ref<engine::GameObject> Make(const std::string& name, engine::Vector3 position,
                                                const std::string& tag = {}) {
        auto go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        if (!tag.empty()) go->SetTag(tag);
        return go;
    }

    /// A template kept under an inactive holder, as demo scenes keep them:
    /// copies made without a parent are active.
    engine::Ref<engine::GameObject> Template(const std::string& name) {
        if (!holder_) {
            holder_ = engine::GameObject::Create("Templates");
            holder_->SetActive(false);
        }
        auto go = engine::GameObject::Create(name);
        go->transform().SetParent(&holder_->transform());
        return go;
    }

    /// Live copies of a template (named "<name>(Clone)").
    static int Clones(const std::string& name) {
        int n = 0;
        for (auto* scene : engine::Engine::Get().Scenes().LoadedScenes())
            for (const auto& go : scene->objects())
                if (!go->IsDestroyed() && go->name() == name + "(Clone)") ++n;
        return n;
    }

private:
    engine::Ref<engine::GameObject> holder_;
};

}  // namespace kit_testing
