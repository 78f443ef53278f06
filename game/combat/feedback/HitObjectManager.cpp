/*
 * Looks up clips and effects for a hit kind through one shared template, Collect, which fills a
 * member buffer and returns either that buffer or the fixed fallback list.
 */
#include "game/combat/feedback/HitObjectManager.h"

namespace Managers {

namespace {

// Both possible results are members of the manager, so the returned reference outlives the call.
// Clearing first keeps entries of the previous kind out of the result.
template <class V>
const std::vector<V>& Collect(
    const std::vector<foundation::SerializableDictionary<HitObjectType, V>>& tables,
    HitObjectType type, std::vector<V>& buffer, const std::vector<V>& fallback) {
    buffer.clear();
    for (const auto& table : tables) {
        if (const V* entry = table.Find(type)) buffer.push_back(*entry);
    }
    return buffer.empty() ? fallback : buffer;
}

}  // namespace

const std::vector<HitObjectManager::Clip>& HitObjectManager::ObjectTypeSoundSelect(
    HitObjectType type) {
    return Collect(hitSound, type, dummyClipList, dummyClip);
}

const std::vector<HitObjectManager::Template>& HitObjectManager::ObjectTypeFx(HitObjectType type) {
    return Collect(hitFx, type, dummyFxList, dummyFx);
}

void HitObjectManager::Describe(engine::Describer& d) {
    d.Field("hitSound", hitSound)
        .Field("dummyClip", dummyClip)
        .Field("hitFx", hitFx)
        .Field("dummyFx", dummyFx);
}

}  // namespace Managers
