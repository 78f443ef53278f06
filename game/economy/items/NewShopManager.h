#pragma once
// A self-contained picture shop panel: each picture has a buy button with a
// price text and, once bought, a use button; the picture in use is shown in
// the main image. It spends its own saved coin total "totalCoinKey" (only
// the legacy chest panel credits it) and touches no other balance.
//
// A purchase saves the new total at once and counts the shown total down by
// 5 a frame, ending exactly on the saved total. Whether a picture can be
// bought is decided from the saved total, never from the counting text, and
// a purchase above it is refused, so the total never goes below 0. Prices
// are the integer values of their texts; a price text that is not a whole
// number of 0 or more is never for sale. The panel wires its own buttons. Runs on the scene's
// frames; main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

class NewShopManager : public engine::Component {
public:
    /// The shown total falls by this much a frame while counting down.
    static constexpr int CountStep = 5;

    // ---- buttons ----
    /// Buys picture `index` and puts it in use; refused when the saved total
    /// does not cover its price.
    void buy(int index);
    /// Puts bought picture `index` in use.
    void use(int index);
    /// Counts the shown total down by `amount` without saving anything.
    void loseCoin(int amount);

    // ---- queries ----
    /// The saved total.
    [[nodiscard]] static int SavedTotal();
    /// The price of picture `index`, or none when its text is not a price.
    [[nodiscard]] std::optional<int> PriceOf(int index) const;
    [[nodiscard]] bool CountingDown() const { return control; }

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    engine::Ref<engine::ui::Image> mainCustomImage;
    engine::Ref<engine::ui::Text> totalCoin;
    std::vector<engine::Ref<engine::ui::Image>> customImages;
    std::vector<engine::Ref<engine::ui::Button>> buyButtons;
    std::vector<engine::Ref<engine::ui::Button>> useButtons;
    std::vector<engine::Ref<engine::ui::Text>> priceTexts;

    // ---- run time ----
    /// Per buy button: pressed since the panel was created.
    std::vector<bool> controlButton;
    engine::Ref<engine::ui::Button> currentButton;
    /// The picture last bought or used.
    int id = -1;
    /// The amount being counted down, the shown total, the total shown when
    /// the count-down started, counted so far and still to count.
    int newCoin = 0;
    int oldCoin = 0;
    int tempCoin = 0;
    float coinCount = 0.0f;
    float lowCount = 0.0f;
    bool control = false;

private:
    /// Each buy and use button runs buy or use with its index.
    void WireButtons();
    void ShowPicture(int index);
    void ShowTotal(int total);
    void CountDown();
    /// The shown total (the text's integer value; 0 when it is none).
    [[nodiscard]] int ShownTotal() const;
    [[nodiscard]] static std::optional<int> ParseWhole(std::string_view text);
    [[nodiscard]] static std::string ButtonKey(int index);
    [[nodiscard]] static std::string UseKey(int index);
};
