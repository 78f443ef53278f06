/*
 * Keeps one target counter's record and widgets in step: each change goes to the shared record
 * first, then ShowCounts copies both numbers to the texts. Set comes first and itself counts one
 * target; a count without a record starts an empty one.
 */
#include "game/flow/ui/TargetItemElement.h"

#include <string>

#include "engine/core/GameObject.h"

void TargetItemElement::Set(std::shared_ptr<Target> model, TargetUIs type) {
    Model = model ? std::move(model) : std::make_shared<Target>();
    TargetType = type;
    if (targetIcon) targetIcon->SetSprite(Model->icon);
    ShowCounts();
    if (DestroyedIcon) DestroyedIcon->gameObject()->SetActive(false);
    // The first target is counted here, so a fresh record ends at a total of 1, not 0.
    IncreaseTotalCount();
}

void TargetItemElement::IncreaseTotalCount() {
    if (!Model) Model = std::make_shared<Target>();
    ++Model->totalCount;
    ShowCounts();
}

void TargetItemElement::IncreaseDestroyedCount() {
    if (!Model) Model = std::make_shared<Target>();
    ++Model->detroyedCount;
    ShowCounts();
    // With a total of 3, the third destroyed target shows the mark.
    if (Model->detroyedCount == Model->totalCount) CompletedTarget();
}

void TargetItemElement::CompletedTarget() {
    if (DestroyedIcon) DestroyedIcon->gameObject()->SetActive(true);
}

void TargetItemElement::ShowCounts() {
    if (totalCount) totalCount->SetText(std::to_string(Model->totalCount));
    if (DestroyedCount) DestroyedCount->SetText(std::to_string(Model->detroyedCount));
}

void TargetItemElement::Describe(engine::Describer& d) {
    d.Field("totalCount", totalCount)
        .Field("DestroyedCount", DestroyedCount)
        .Field("targetIcon", targetIcon)
        .Field("DestroyedIcon", DestroyedIcon)
        .Field("TargetType", TargetType);
}
