#pragma once
// The sound clips and effect templates configured per hit kind. Each lookup
// collects, in table order, the entry of every dictionary that has one for
// the kind, and falls back to a fixed list when none has. The result is one
// buffer per table, reused by every lookup: use it before the next lookup of
// the same table and do not keep it. Main thread only.

#include <memory>
#include <vector>

#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/feedback/HitObjectType.h"

namespace Managers {

class HitObjectManager : public Utilities::SingletonBehaviour<HitObjectManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Template = engine::Ref<engine::GameObject>;

    const std::vector<Clip>& ObjectTypeSoundSelect(HitObjectType type);
    const std::vector<Template>& ObjectTypeFx(HitObjectType type);

    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    std::vector<foundation::SerializableDictionary<HitObjectType, Clip>> hitSound;
    std::vector<Clip> dummyClip;
    std::vector<foundation::SerializableDictionary<HitObjectType, Template>> hitFx;
    std::vector<Template> dummyFx;

private:
    std::vector<Clip> dummyClipList;
    std::vector<Template> dummyFxList;
};

}  // namespace Managers
