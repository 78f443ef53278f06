/*
 * Keeps a row of markers in covers and pushes a colour to the image on each marker's first child.
 * CreatePaths fills the list, UpdatePaths recolours it by position, and ClearPaths destroys the
 * objects before dropping the references to them.
 */
#include "game/player/CoverPathController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace Controller {

void CoverPathController::CreatePaths(int count) {
    for (int i = 0; i < count; ++i) {
        CoverPathSettings entry;
        // UpdatePaths goes by position in the list, not by this number, which starts at 0 again in
        // each call.
        entry.order = i;
        entry.color = PreviousColor;
        if (coverImageTemplate)
            entry.coverImage =
                engine::Instantiate(coverImageTemplate, Root ? &Root->transform() : nullptr);
        covers.push_back(std::move(entry));
    }
}

void CoverPathController::ClearPaths() {
    for (auto& entry : covers)
        if (entry.coverImage) engine::DestroyImmediate(entry.coverImage);
    covers.clear();
}

void CoverPathController::ShowPaths() {
    if (Root) Root->SetActive(true);
}

void CoverPathController::HidePaths() {
    if (Root) Root->SetActive(false);
}

void CoverPathController::UpdatePaths(int index) {
    for (std::size_t i = 0; i < covers.size(); ++i) {
        auto& entry = covers[i];
        const int at = static_cast<int>(i);
        // With three markers and index 1, marker 0 is previous, 1 active and 2 next. An index of
        // -1 makes them all next.
        entry.color = at == index ? ActiveColor : at < index ? PreviousColor : NextColor;
        // The colour is already stored by now, so a marker without an image still keeps it.
        if (!entry.coverImage || entry.coverImage->transform().childCount() == 0) continue;
        auto& first = entry.coverImage->transform().GetChild(0);
        if (auto image = first.gameObject()->GetComponent<engine::ui::Image>())
            image->SetColor(entry.color);
    }
}

void CoverPathController::Describe(engine::Describer& d) {
    d.Field("ActiveColor", ActiveColor)
        .Field("PreviousColor", PreviousColor)
        .Field("NextColor", NextColor)
        .Field("coverImageTemplate", coverImageTemplate)
        .Field("Root", Root)
        .Field("covers", covers);
}

}  // namespace Controller
