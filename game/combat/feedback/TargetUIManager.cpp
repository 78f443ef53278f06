/*
 * Counts placed and destroyed targets per kind and shows each kind in a HUD counter. A hit type is
 * first mapped to a kind, which then finds either its existing counter or the record a new counter
 * is bound to. Records are built lazily from the authored entries and held by shared pointer,
 * while the counters are plain scene objects that are looked up by their component's kind. The win
 * payout reads the counts back through the counters, so it must be taken before ResetTargets.
 */
#include "game/combat/feedback/TargetUIManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Managers {

// The enemy flag wins over the hit type. Otherwise the two enums are matched by enumerator name,
// so renaming a value on one side alone turns that kind into Empty, which CreateOrUpdate ignores.
TargetUIs TargetUIManager::hitObjectTypetoTargetUIsType(HitObjectType hitType, bool IsEnemy) {
    if (IsEnemy) return TargetUIs::Enemy;
    TargetUIs kind = TargetUIs::Empty;
    if (!engine::EnumTryParse(engine::EnumToString(hitType), kind)) return TargetUIs::Empty;
    return kind;
}

std::shared_ptr<Target> TargetUIManager::GetTargetFromHitObjectType(HitObjectType hitType,
                                                                    bool IsEnemy) {
    return RecordOf(hitObjectTypetoTargetUIsType(hitType, IsEnemy));
}

void TargetUIManager::Awake() {
    BuildRecords();
    targetItemElements.clear();
}

// Repeated calls are harmless: a kind that already has a record keeps it together with its counts,
// and only new kinds are copied from the authored entries.
void TargetUIManager::BuildRecords() {
    // One shared record per kind, so a counter and the manager count into the same numbers.
    for (const auto& entry : targets.Entries())
        if (!records_.contains(entry.key))
            records_.insert_or_assign(entry.key, std::make_shared<Target>(entry.value));
}

std::shared_ptr<Target> TargetUIManager::RecordOf(TargetUIs kind) {
    BuildRecords();  // kinds authored after waking count too
    const auto found = records_.find(kind);
    return found == records_.end() ? nullptr : found->second;
}

engine::Ref<TargetItemElement> TargetUIManager::CounterOf(TargetUIs kind) const {
    for (const auto& counter : targetItemElements) {
        // An entry may refer to a counter that has since been destroyed, so empty references are
        // skipped here and in the payout.
        if (!counter) continue;
        auto element = counter->GetComponent<TargetItemElement>();
        if (element && element->TargetType == kind) return element;
    }
    return {};
}

void TargetUIManager::CreateOrUpdate(HitObjectType hitObjectType, bool IsEnemy) {
    const TargetUIs kind = hitObjectTypetoTargetUIsType(hitObjectType, IsEnemy);
    if (kind == TargetUIs::Empty) return;
    // An existing counter is raised directly. The first target of a kind takes the path below
    // instead, where the new counter receives its record through Set.
    if (const auto counter = CounterOf(kind)) {
        counter->IncreaseTotalCount();
        return;
    }
    const auto record = RecordOf(kind);
    if (!record) {
        // A counter bound to no record would count into numbers nobody reads.
        engine::LogWarning("TargetUIManager: no target record for kind " +
                           engine::EnumToString(kind) + "; its counter is skipped.");
        return;
    }
    CreateTarget(record, kind);
}

void TargetUIManager::CreateTarget(const std::shared_ptr<Target>& target, TargetUIs targetType) {
    if (!TargetTemplate) {
        engine::LogWarning("TargetUIManager: no counter template; counter of " +
                           engine::EnumToString(targetType) + " skipped.");
        return;
    }
    auto counter = engine::Instantiate(TargetTemplate, Root ? &Root->transform() : nullptr);
    // A copy of an inactive template starts inactive too, so it is switched on here.
    if (!counter->activeSelf()) counter->SetActive(true);
    targetItemElements.push_back(counter);
    if (auto element = counter->GetComponent<TargetItemElement>()) element->Set(target, targetType);
}

void TargetUIManager::DestroyTargetCountIncrease(TargetUIs targetType) {
    if (const auto counter = CounterOf(targetType)) counter->IncreaseDestroyedCount();
}

void TargetUIManager::ResetTargets() {
    for (const auto& counter : targetItemElements)
        if (counter) engine::DestroyImmediate(counter);
    targetItemElements.clear();
    BuildRecords();
    // Records are zeroed in place, not replaced, so a caller still holding one from
    // GetTargetFromHitObjectType goes on seeing the live numbers.
    for (auto& entry : records_) {
        entry.second->totalCount = 0;
        entry.second->detroyedCount = 0;
    }
}

void TargetUIManager::ShowTargets() {
    if (Root) Root->SetActive(true);
}

void TargetUIManager::HideTargets() {
    if (Root) Root->SetActive(false);
}

int TargetUIManager::CalculateEarnedMoneyForWin() const {
    int money = 0;
    for (const auto& counter : targetItemElements) {
        if (!counter) continue;
        const auto element = counter->GetComponent<TargetItemElement>();
        // A total of 0 is skipped because it would divide by zero below.
        if (!element || !element->Model || element->Model->totalCount == 0) continue;
        // Multiplying before dividing keeps the percentage in integers, and each kind is rounded
        // down on its own: 2 of 3 gives 66 and 3 of 4 gives 75, so the sum is 141.
        money += element->Model->detroyedCount * 100 / element->Model->totalCount;
    }
    return money;
}

void TargetUIManager::Describe(engine::Describer& d) {
    d.Field("TargetTemplate", TargetTemplate)
        .Field("Root", Root)
        .Field("targets", targets)
        .Field("targetItemElements", targetItemElements);
    d.Receiver("ResetTargets", [this] { ResetTargets(); });
    d.Receiver("ShowTargets", [this] { ShowTargets(); });
    d.Receiver("HideTargets", [this] { HideTargets(); });
}

}  // namespace Managers
