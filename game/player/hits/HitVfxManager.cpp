/*
 * Plays a surface effect by finding the row for the hit kind, picking one of its templates at
 * random and placing a copy at the hit point. CheckAndPlay reports whether something played, and
 * RequestVFX uses that answer to decide on the fallback.
 */
#include "game/player/hits/HitVfxManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Managers {

const VFXInfos* HitVfxManager::Row(HitObjectType type) const {
    for (const auto& row : ParticleEffects) {
        // Points into ParticleEffects, so the result holds only while that list is unchanged.
        if (row.ObjectType() == type) return &row;
    }
    return nullptr;
}

void HitVfxManager::RequestVFX(HitObjectType type, const engine::RaycastHit& hit) {
    if (CheckAndPlay(Row(type), hit)) return;
    CheckAndPlay(Row(HitObjectType::Ground), hit);
}

bool HitVfxManager::CheckAndPlay(const VFXInfos* info, const engine::RaycastHit& hit) {
    if (!info || info->Particle().empty()) return false;
    const auto& templates = info->Particle();
    // The upper bound is excluded and an empty list was refused above, so the index is always
    // valid.
    const auto& pick = templates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(templates.size())))];
    // An empty slot counts as nothing played, even if other slots in the row are filled.
    if (!pick) return false;
    auto copy = engine::Instantiate(pick, hit.point, engine::Quaternion::identity());
    copy->transform().SetForward(hit.normal);
    if (auto root = copy->GetComponent<engine::ParticleSystem>()) {
        root->Play();
    } else {
        std::vector<engine::Ref<engine::ParticleSystem>> children;
        auto& t = copy->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            if (auto ps = t.GetChild(i).gameObject()->GetComponent<engine::ParticleSystem>()) {
                children.push_back(ps);
            }
        }
        if (children.empty()) {
            engine::Destroy(copy);
            return false;
        }
        for (auto& ps : children) ps->Play(false);
    }
    engine::Destroy(copy, kEffectLifetime);
    return true;
}

void HitVfxManager::Describe(engine::Describer& d) {
    d.Field("ParticleEffects", ParticleEffects);
}

}  // namespace Managers
