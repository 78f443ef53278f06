#pragma once
// Small builders for physics tests: boxes, spheres and a component that
// records the contact calls it hears.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

/// Writes "<object> <call> <other object>" for every contact call.
class ContactRecorder final : public engine::Component {
public:
    /// What a collision call carried (names and values only: keeping the
    /// Refs in a component would keep both objects alive through each other).
    struct Seen {
        std::string other;
        std::string thisCollider;
        bool otherHasBody = false;
        int contacts = 0;
        engine::Vector3 point{0, 0, 0};
        engine::Vector3 normal{0, 0, 0};
        engine::Vector3 relativeVelocity{0, 0, 0};
    };
    Journal journal = std::make_shared<std::vector<std::string>>();
    std::vector<Seen> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Seen seen{c.collider->name(), "", static_cast<bool>(c.rigidbody), c.contactCount(), {}, {},
                  c.relativeVelocity};
        if (!c.contacts.empty()) {
            seen.thisCollider = c.contacts.front().thisCollider->name();
            seen.point = c.contacts.front().point;
            seen.normal = c.contacts.front().normal;
        }
        collisions.push_back(seen);
        journal->push_back(name() + " collision " + c.collider->name());
    }

private:
    void Note(const char* what, engine::Collider& other) {
        journal->push_back(name() + " " + what + " " + other.name());
    }
};

inline engine::Ref<engine::BoxCollider> MakeBox(const std::string& name, engine::Vector3 position,
                                                engine::Vector3 size = {1, 1, 1}, int layer = 0) {
    auto go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    auto box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

inline engine::Ref<engine::Rigidbody> MakeBall(const std::string& name, engine::Vector3 position,
                                               float radius = 0.5f, int layer = 0) {
    auto go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go->AddComponent<engine::Rigidbody>();
}

}  // namespace physics_test
