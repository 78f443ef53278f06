/*
 * Lets a test shoot at a real level and count what was struck. SetUp loads the range, makes it the
 * current level and swaps the targets' reactions for recorders, so the helpers work only after it
 * has run. A test then calls Fire, may still change the new projectile's fields, and calls Step,
 * in which the start ray strikes. Results are read from the recorders on the targets or, when a
 * shot ends the level, from the collected Completed events through FailReason.
 */
#pragma once
// The packaged test range loaded next to the game scene and the player: a
// wall, two enemies, an ally, a "Player"-tagged shield and a "Finish"
// collider, with recording hit reactions in place of the base ones.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Addressables.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/hits/AsBulletHiter.h"
#include "game/player/weapons/AsBullet.h"
#include "support/RailLevel.h"

namespace testing_support {

/// Counts its reactions, then runs the base reaction.
class RecordingHitter : public Controller::AsBulletHiter {
public:
    void OnHit(engine::RaycastHit hit, Controller::AsBullet& bullet) override {
        // The count and the damage are taken before the base reaction runs, so nothing it does to
        // the projectile can alter what was recorded.
        ++hits;
        damageSeen = bullet.Damage;
        if (runBase) AsBulletHiter::OnHit(hit, bullet);
    }
    // An empty value is the default answer, and a test sets mult when it wants this target to give
    // a multiplier.
    [[nodiscard]] std::optional<float> KillPredictionMult() const override { return mult; }
    [[nodiscard]] bool IsHeadHitter() const override { return head; }

    int hits = 0;
    // Starts at -1 so that a reaction with zero damage can be told from no reaction at all.
    int damageSeen = -1;
    bool runBase = true;
    std::optional<float> mult;
    bool head = false;
};

/// Takes the messages a plain collider receives.
class MessageRecorder : public engine::Component {
public:
    void Describe(engine::Describer& d) override {
        // The value is kept as it arrived and not converted, so that a test can check the type
        // that was sent as well as the number.
        d.Receiver("ApplyDamage", [this](const engine::Value& v) { damage.push_back(v); });
        d.Receiver("DoHit", [this] { ++doHits; });
    }
    std::vector<engine::Value> damage;
    int doHits = 0;
};

class ShootingRangeTest : public RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        auto handle = engine::Addressables::InstantiateAsync("Levels/TestRange");
        // Loading is asynchronous and needs steps to progress. The loop gives it at most five, and
        // the check on range below then stops the setup if nothing came.
        for (int i = 0; i < 5 && !handle->IsDone(); ++i) Step();
        range = handle->Result();
        ASSERT_TRUE(range);
        LevelManager::Instance()->CurrentLevel = range->GetComponent<LevelBehaviour>();
        // Subscribed before any shot is fired, so a level that fails on the very first hit is
        // still caught.
        LevelManager::Instance()->CurrentLevel->Completed +=
            [this](const LevelFinishedArgs& args) { finished.push_back(args); };
        for (const char* name : {"Enemy1", "Enemy2", "Ally", "Finish"}) {
            auto target = Object(name);
            // The old reaction must be gone at once. A deferred destroy would leave two components
            // of type AsBulletHiter on the target, and a lookup by the base type could find the
            // old one.
            engine::DestroyImmediate(target->GetComponent<Controller::AsBulletHiter>());
            target->AddComponent<RecordingHitter>();
        }
        Object("Wall")->AddComponent<MessageRecorder>();
    }

    engine::Ref<engine::GameObject> Object(const std::string& name) const {
        auto* t = range->transform().Find(name);
        // An unknown name gives an empty reference, which the caller has to check before use.
        return t ? t->gameObject() : engine::Ref<engine::GameObject>();
    }
    RecordingHitter& Hitter(const std::string& name) const {
        // Both the object and its recorder are used unchecked, so the name must be one of the four
        // targets equipped in SetUp.
        return *Object(name)->GetComponent<RecordingHitter>();
    }
    /// A projectile from the player's templates, spawned at `from` aiming at `at`.
    engine::Ref<Controller::AsBullet> Fire(const engine::Vector3& at,
                                           const std::string& kind = "SniperBullet",
                                           engine::Vector3 from = {0, 1.6f, 0}) {
        // The projectile is copied from the player's own templates, so it carries the packaged
        // settings. A missing template gives an empty reference, which tests catch by asserting on
        // the result.
        auto templates = player->transform().Find("Templates");
        auto* original = templates ? templates->Find(kind) : nullptr;
        if (!original) return {};
        // The rotation looks along the line from muzzle to target, so the two points must differ.
        auto copy = engine::Instantiate(original->gameObject(), from,
                                        engine::Quaternion::LookRotation(at - from));
        return copy->GetComponent<Controller::AsBullet>();
    }
    [[nodiscard]] int LiveProjectiles() const {
        return static_cast<int>(engine::FindObjectsOfType<Controller::AsBullet>().size());
    }
    [[nodiscard]] std::string FailReason() const {
        // The text is empty both when no level has finished and when the last one finished without
        // a reason. Only the latest result is looked at.
        if (finished.empty()) return {};
        const auto& params = finished.back().analyticsParams;
        const auto reason = params.find(std::string("Fail_Reason"));
        return reason == params.end() ? std::string() : reason->second.ToString();
    }

    engine::Ref<engine::GameObject> range;
    std::vector<LevelFinishedArgs> finished;
};

}  // namespace testing_support
