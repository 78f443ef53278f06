/*
 * Runs a picture shop in which a picture is bought once from a saved total and can then be put to
 * use. The preferences are the lasting state: the total, the chosen picture, and a bought and an
 * in-use flag per index. Start tidies those flags and wires the buttons, the button handlers
 * change them, and Update reads them again each frame to show the right buttons. The total on
 * screen is separate: after a purchase it counts down over several frames to the amount already
 * saved.
 */
#include "game/economy/items/NewShopManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace {

constexpr const char* kImageKey = "imageKey";
constexpr const char* kTotalKey = "totalCoinKey";

using engine::Preferences;

// Answers null both for an index outside the list and for an empty reference, so callers need one
// check.
template <class T>
[[nodiscard]] const T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

std::string NewShopManager::ButtonKey(int index) {
    return "buttonKey_" + std::to_string(index);
}

std::string NewShopManager::UseKey(int index) {
    return "useKey_" + std::to_string(index);
}

int NewShopManager::SavedTotal() {
    return Preferences::GetInt(kTotalKey);
}

// The whole text must be a number: "250" gives 250, while "", "250 coins", " 250" and a value too
// large for int give none. A minus sign is accepted, so callers that need a price check the sign
// themselves.
std::optional<int> NewShopManager::ParseWhole(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

// The label on screen is the price's only source, so editing its text changes what is charged. A
// negative price is refused because subtracting it would raise the total; 0 is valid and means
// free.
std::optional<int> NewShopManager::PriceOf(int index) const {
    const auto* text = At(priceTexts, index);
    if (!text) return std::nullopt;
    const auto price = ParseWhole(text->text());
    if (!price || *price < 0) return std::nullopt;
    return price;
}

int NewShopManager::ShownTotal() const {
    return totalCoin ? ParseWhole(totalCoin->text()).value_or(0) : 0;
}

void NewShopManager::ShowTotal(int total) {
    if (totalCoin) totalCoin->SetText(std::to_string(total));
}

// Without a picture at this index the main image keeps what it shows.
void NewShopManager::ShowPicture(int index) {
    const auto* picture = At(customImages, index);
    if (mainCustomImage && picture) mainCustomImage->SetSprite(picture->sprite());
}

// ---- frames -----------------------------------------------------------------------------

void NewShopManager::Start() {
    ShowPicture(Preferences::GetInt(kImageKey));
    ShowTotal(SavedTotal());
    // Marks the buttons pressed since this start. It is not saved; the lasting record is the
    // bought flag.
    controlButton.assign(buyButtons.size(), false);
    for (std::size_t i = 0; i < buyButtons.size(); ++i) {
        const auto key = ButtonKey(static_cast<int>(i));
        // Resets any value other than 1, because Update takes every non-zero flag as bought.
        if (Preferences::GetInt(key) != 1) Preferences::SetInt(key, 0);
    }
    for (std::size_t j = 0; j < useButtons.size(); ++j) {
        const auto key = UseKey(static_cast<int>(j));
        if (Preferences::GetInt(key) != 1) Preferences::SetInt(key, 0);
    }
    WireButtons();
    for (std::size_t i = 0; i < priceTexts.size(); ++i)
        if (priceTexts[i] && !PriceOf(static_cast<int>(i)))
            engine::LogWarning("Picture shop: price " + std::to_string(i) + " (\"" +
                               priceTexts[i]->text() + "\") is not a price; not for sale.");
}

// Call once: listeners are added without removing earlier ones, so a second call would run each
// handler twice per click. The index is captured by value, since the loop variable is gone when
// the click comes.
void NewShopManager::WireButtons() {
    // Weak: the panel holds its buttons.
    const std::weak_ptr<NewShopManager> weak = engine::RefTo(this).shared();
    for (std::size_t i = 0; i < buyButtons.size(); ++i)
        if (buyButtons[i])
            buyButtons[i]->onClick().AddListener([weak, i] {
                if (const engine::Ref<NewShopManager> self{weak.lock()})
                    self->buy(static_cast<int>(i));
            });
    for (std::size_t j = 0; j < useButtons.size(); ++j)
        if (useButtons[j])
            useButtons[j]->onClick().AddListener([weak, j] {
                if (const engine::Ref<NewShopManager> self{weak.lock()})
                    self->use(static_cast<int>(j));
            });
}

void NewShopManager::Update() {
    const int saved = SavedTotal();
    for (std::size_t i = 0; i < buyButtons.size(); ++i) {
        const auto& buyButton = buyButtons[i];
        const auto* useButton = At(useButtons, static_cast<int>(i));
        const int index = static_cast<int>(i);
        const bool bought = Preferences::GetInt(ButtonKey(index)) != 0;
        // Exactly one of the two buttons is shown for an index: buy until it is bought, use
        // afterwards. The use button is greyed out while its picture is the one in use.
        if (buyButton) buyButton->gameObject()->SetActive(!bought);
        if (useButton) {
            useButton->gameObject()->SetActive(bought);
            if (bought) useButtons[i]->SetInteractable(Preferences::GetInt(UseKey(index)) == 0);
        }
        if (!buyButton) continue;
        const auto price = PriceOf(index);
        const bool pressed = i < controlButton.size() && controlButton[i];
        // The order matters: the price is read only after it is known to exist. An index without a
        // valid price is never clickable.
        buyButton->SetInteractable(!pressed && price && saved >= *price);
    }
    oldCoin = ShownTotal();
    if (control) CountDown();
}

// Moves the shown total one step per frame, so its speed follows the frame rate. What is left
// (lowCount) and what is done (coinCount) add up to newCoin.
void NewShopManager::CountDown() {
    if (lowCount < 1.0f) {
        control = false;
        return;
    }
    // The last step shrinks to what is left, so the display cannot fall below the target. If
    // CountStep were 20, a loss of 50 would go down by 20, 20 and 10.
    const float step = std::min(static_cast<float>(CountStep), lowCount);
    lowCount -= step;
    coinCount += step;
    ShowTotal(tempCoin - static_cast<int>(std::lround(coinCount)));
    oldCoin = ShownTotal();
    if (lowCount < 1.0f) control = false;
}

// Starts the count-down from the total now shown and replaces a running one. Only the display is
// concerned; the caller saves the new total. An amount of 0 or less starts nothing.
void NewShopManager::loseCoin(int amount) {
    oldCoin = ShownTotal();
    tempCoin = oldCoin;
    newCoin = std::max(0, amount);
    lowCount = static_cast<float>(newCoin);
    coinCount = 0.0f;
    control = newCoin > 0;
}

// ---- buttons ----------------------------------------------------------------------------

void NewShopManager::buy(int index) {
    const auto price = PriceOf(index);
    const int saved = SavedTotal();
    // Checked again against the saved total, not the one shown, which can still be higher during a
    // count-down. A negative index has no price and ends here too.
    if (!price || saved < *price) {
        engine::LogInfo("Picture shop: picture " + std::to_string(index) + " refused; the total " +
                        std::to_string(saved) + " does not cover it.");
        return;
    }
    id = index;
    if (index >= 0 && index < static_cast<int>(controlButton.size()))
        controlButton[static_cast<std::size_t>(index)] = true;
    currentButton = index < static_cast<int>(buyButtons.size())
                        ? buyButtons[static_cast<std::size_t>(index)]
                        : engine::Ref<engine::ui::Button>();
    ShowPicture(index);
    Preferences::SetInt(kImageKey, index);
    // With 500 saved and a price of 200 the new total is 300. If a picture for 100 follows while
    // 420 is still shown, the target is 200 and the count-down covers 420 - 200 = 220.
    const int total = saved - *price;
    // From what is shown now to the new total, also over a running count-down.
    loseCoin(ShownTotal() - total);
    // No count-down runs when the shown total is not above the new one, as with a free picture, so
    // the label is set at once.
    if (!control) ShowTotal(total);
    Preferences::SetInt(kTotalKey, total);
    Preferences::SetInt(ButtonKey(index), 1);
    use(index);
}

void NewShopManager::use(int index) {
    id = index;
    ShowPicture(index);
    Preferences::SetInt(kImageKey, index);
    Preferences::SetInt(UseKey(index), 1);
    // Clears the in-use flag of the other pictures whose use button is showing. The chosen index
    // was set directly above because its button may still be hidden: after a purchase it appears
    // only at the next Update.
    for (std::size_t j = 0; j < useButtons.size(); ++j)
        if (static_cast<int>(j) != index && useButtons[j] &&
            useButtons[j]->gameObject()->activeSelf())
            Preferences::SetInt(UseKey(static_cast<int>(j)), 0);
}

void NewShopManager::Describe(engine::Describer& d) {
    // The four lists belong together by position: entry i of each is the picture, buy button, use
    // button and price of the same offer.
    d.Field("mainCustomImage", mainCustomImage)
        .Field("totalCoin", totalCoin)
        .Field("customImages", customImages)
        .Field("buyButtons", buyButtons)
        .Field("useButtons", useButtons)
        .Field("priceTexts", priceTexts);
}
