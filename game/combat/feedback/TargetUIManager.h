#pragma once
// The HUD's per-kind target counters. A level's targets (or scene events) call
// CreateOrUpdate once per target they place and DestroyTargetCountIncrease
// once per target destroyed; the first call for a kind makes its counter from
// the template under Root. The counts live in the kind's record, shared with
// its counter, so they outlast the counter until ResetTargets. A won level
// can turn the counters into money: the sum of each kind's destroyed
// percentage. A kind without a record gets no counter (logged). Main thread
// only.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/OrderedMap.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/feedback/HitObjectType.h"
#include "game/flow/ui/TargetItemElement.h"

namespace Managers {

class TargetUIManager : public Utilities::SingletonBehaviour<TargetUIManager> {
public:
    // ---- kinds ----
    /// `Enemy` for an enemy; else the kind named like the hit kind; else `Empty`.
    [[nodiscard]] static TargetUIs hitObjectTypetoTargetUIsType(HitObjectType hitType,
                                                                bool IsEnemy);
    /// The record of that kind, or none.
    [[nodiscard]] std::shared_ptr<Target> GetTargetFromHitObjectType(HitObjectType hitType,
                                                                     bool IsEnemy);

    // ---- counting ----
    /// One more target of the kind; makes the kind's counter on its first target.
    void CreateOrUpdate(HitObjectType hitObjectType, bool IsEnemy);
    /// One more destroyed target of the kind; nothing without its counter.
    void DestroyTargetCountIncrease(TargetUIs targetType);
    /// Destroys every counter and zeroes every record.
    void ResetTargets();
    void UpdateTarget(TargetUIs) {}

    // ---- showing ----
    void ShowTargets();
    void HideTargets();
    /// Sum over the counters of destroyed x 100 / total (integer); 0 without counters.
    [[nodiscard]] int CalculateEarnedMoneyForWin() const;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // ---- fields ----
    engine::Ref<engine::GameObject> TargetTemplate;
    engine::Ref<engine::GameObject> Root;
    /// Authored records by kind; the live records are shared copies made when it wakes.
    foundation::SerializableDictionary<TargetUIs, Target> targets;
    std::vector<engine::Ref<engine::GameObject>> targetItemElements;

private:
    void BuildRecords();
    [[nodiscard]] std::shared_ptr<Target> RecordOf(TargetUIs kind);
    [[nodiscard]] engine::Ref<TargetItemElement> CounterOf(TargetUIs kind) const;
    void CreateTarget(const std::shared_ptr<Target>& target, TargetUIs targetType);

    engine::OrderedMap<TargetUIs, std::shared_ptr<Target>> records_;
};

}  // namespace Managers
