#pragma once
// One character of the character screen's row: its picture
// ("CharacterIcons/Button/" + the character's icon name), the lock of a
// character not yet reached by level, and a state label with the first that
// applies: "LVL. {x}" with the minimum level while locked, the "Selected"
// text when equipped (as written, not upper-cased), "READY" when owned, else
// "Buy" (all looked up by key). The equipped and ready frames follow the
// same states. Main thread only.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/economy/CharacterData.h"
#include "game/economy/upgrades/SelectionButton.h"

class CharacterButton : public SelectionButton {
public:
    using Character = std::shared_ptr<Models::CharacterData>;

    static constexpr const char* kIconFolder = "CharacterIcons/Button/";

    /// Keeps the character and shows its picture and lock.
    void InitializeVisuals(const Character& character);
    /// The base states, then (with a character) the state label and the frames.
    void SetButtonState(bool isSelected) override;
    void SetFrames(bool isSelected, bool isEquipped, bool isPurchased);
    [[nodiscard]] const Character& GetData() const { return _data; }

    /// The label of `character` by the rules above.
    [[nodiscard]] static std::string StateText(const Models::CharacterData& character,
                                               bool isEquipped);

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> SelectedText;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::GameObject> Equiped;
    engine::Ref<engine::GameObject> Ready;

private:
    Character _data;
};
