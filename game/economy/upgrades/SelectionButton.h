#pragma once
// A button of the weapon and character lists: the clickable button and the
// two objects that show its selected and unselected state. Its click action
// is added once (later requests are ignored), so reopening a screen never
// doubles it; destroying the button removes every click listener. Main
// thread only.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectables.h"

class SelectionButton : public engine::Component {
public:
    /// Shows `Selected` and hides `UnSelected` when selected, the reverse otherwise.
    virtual void SetButtonState(bool isSelected);
    /// Adds `action` to the button's clicks on the first call only.
    void AddListener(std::function<void()> action);
    /// The text under `key` with every "{x}" replaced by `level` (the lists' level labels).
    [[nodiscard]] static std::string LevelText(const std::string& key, int level);

    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> ButtonComponent;
    engine::Ref<engine::GameObject> Selected;
    engine::Ref<engine::GameObject> UnSelected;
    bool isInitialized = false;
};
