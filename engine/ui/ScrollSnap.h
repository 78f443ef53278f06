#pragma once
// ScrollSnap: a horizontal list that shows one page at a time and snaps to
// it. Its pages are objects kept in order under its content, laid side by
// side, each as wide as the list's own rectangle (the viewport). Moving to a
// page glides the content there over transitionSeconds of unscaled time (a
// paused game still pages) and, once it rests, raises onSelectionChangeEnd
// with the page index: after every move, also to the page it already shows,
// so a caller that asks for a page always hears when it is there. Indices
// are clamped to the pages; with none the list rests at 0 and never raises.
//
// A swipe (a press and a release on the list at least swipeThreshold pixels
// apart sideways) goes one page on (leftwards) or back (rightwards); the
// previous and next buttons do the same, each interactable only while there
// is a page that way. Other children of the content (the buttons may sit
// there) are not pages and are left where they are. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button;
class RectTransform;

class ScrollSnap final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // ---- pages ----
    [[nodiscard]] int pageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const std::vector<Ref<GameObject>>& pages() const { return pages_; }
    /// Makes `page` the last page (it moves under the content).
    void AddChild(const Ref<GameObject>& page);
    /// Takes page `index` out of the list and off the content, and returns it
    /// (for the caller to destroy); none when out of range. A list resting
    /// beyond its new last page moves there at once, without an event.
    Ref<GameObject> RemoveChild(int index);

    // ---- moving ----
    /// The page shown, or being moved to.
    [[nodiscard]] int CurrentPage() const { return target_; }
    /// Glides to page `index` (clamped); onSelectionChangeEnd follows once there.
    void GoToScreen(int index);
    void NextScreen();
    void PreviousScreen();
    /// Whether no move is under way.
    [[nodiscard]] bool Settled() const { return !moving_; }
    /// The page index, raised when a move has come to rest.
    [[nodiscard]] UiEvent<int>& onSelectionChangeEnd() { return onSelectionChangeEnd_; }

    // ---- editor data ----
    [[nodiscard]] const Ref<RectTransform>& content() const { return content_; }
    void SetContent(Ref<RectTransform> content);
    [[nodiscard]] const Ref<Button>& prevButton() const { return prevButton_; }
    [[nodiscard]] const Ref<Button>& nextButton() const { return nextButton_; }
    void SetButtons(Ref<Button> previous, Ref<Button> next);
    float transitionSeconds = 0.25f;
    float swipeThreshold = 60.0f;
    int startingScreen = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Describe(Describer& d) override;

private:
    /// The content's children that are not the buttons, in sibling order.
    void CollectPages();
    /// Places every page in its slot and the content at `offset`.
    void Layout();
    [[nodiscard]] float PageWidth() const;
    [[nodiscard]] int Clamp(int index) const;
    void SetOffset(float offset);
    void RefreshButtons();
    void WireButtons(bool add);

    Ref<RectTransform> content_;
    Ref<Button> prevButton_;
    Ref<Button> nextButton_;
    std::vector<Ref<GameObject>> pages_;
    UiEvent<int> onSelectionChangeEnd_;
    int target_ = 0;
    bool moving_ = false;
    bool collected_ = false;
    float offset_ = 0.0f;  // the content's shift left, in pixels
    float from_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace engine::ui
