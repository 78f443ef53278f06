#pragma once
// Small builders for UI tests: a screen-space canvas on the default device
// screen (1080 x 2340) and rectangles placed in canvas units from its centre.

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

namespace ui_test {

inline engine::Ref<engine::ui::Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto go = engine::GameObject::Create(name);
    auto canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

/// A child of `parent` with a RectTransform of `size` at `position` (pivot and anchors centred).
inline engine::Ref<engine::GameObject> MakeRect(const std::string& name, engine::Transform& parent,
                                                engine::Vector2 position, engine::Vector2 size) {
    auto go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    auto rect = go->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

/// A button with an image (the raycast target).
inline engine::Ref<engine::ui::Button> MakeButton(const std::string& name,
                                                  engine::Transform& parent,
                                                  engine::Vector2 position = {0, 0},
                                                  engine::Vector2 size = {200, 100}) {
    auto go = MakeRect(name, parent, position, size);
    go->AddComponent<engine::ui::Image>();
    return go->AddComponent<engine::ui::Button>();
}

/// Screen point of the canvas centre plus an offset in canvas units (scale 1).
inline engine::Vector2 Screen(engine::Vector2 offset = {0, 0}) {
    return engine::Vector2{540.0f, 1170.0f} + offset;
}

}  // namespace ui_test
