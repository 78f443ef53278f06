/*
 * Keeps pages in a row and glides the content so that one of them fills the viewport. The page
 * list is gathered from the content's children, and Layout gives each page a slot and puts the
 * content at offset_. GoToScreen only records a start, a target and the moving flag; Update then
 * shifts the content frame by frame and raises the end event. Swipes and buttons both act through
 * NextScreen and PreviousScreen. Since target_ changes when a move starts, they count from the
 * destination and not from the page in view.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"

namespace engine::ui {

namespace {
bool IsObjectOf(const Ref<Button>& button, const GameObject& go) {
    return button && button->gameObject().get() == &go;
}
}  // namespace

// ---- pages ------------------------------------------------------------------------------

void ScrollSnap::CollectPages() {
    // AddChild and RemoveChild edit the list directly after this one scan. Code that changes the
    // content or the buttons must clear the flag to get a new scan.
    if (collected_) return;
    collected_ = true;
    pages_.clear();
    if (!content_) return;
    const Transform& parent = content_->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        auto go = parent.GetChild(i).gameObject();
        if (IsObjectOf(prevButton_, *go) || IsObjectOf(nextButton_, *go)) continue;
        pages_.push_back(std::move(go));
    }
}

void ScrollSnap::AddChild(const Ref<GameObject>& page) {
    // Must run before the page gets its new parent: a first scan made afterwards would find the
    // page among the children, and it would be listed twice.
    CollectPages();
    if (!page) return;
    if (content_) page->transform().SetParent(&content_->transform(), false);
    pages_.push_back(page);
    Layout();
    RefreshButtons();
}

Ref<GameObject> ScrollSnap::RemoveChild(int index) {
    CollectPages();
    if (index < 0 || index >= pageCount()) return {};
    auto page = pages_[static_cast<std::size_t>(index)];
    pages_.erase(pages_.begin() + index);
    if (page) page->transform().SetParent(nullptr, false);
    // With three pages 300 wide and the last one shown, removing a page leaves target 1 and offset
    // 300. A glide under way towards the lost index is dropped.
    if (target_ >= pageCount()) {
        target_ = Clamp(target_);
        moving_ = false;
        offset_ = static_cast<float>(target_) * PageWidth();
    }
    Layout();
    RefreshButtons();
    return page;
}

int ScrollSnap::Clamp(int index) const {
    // An empty list needs its own answer, as std::clamp is undefined when the upper bound (-1
    // here) lies below the lower.
    return pages_.empty() ? 0 : std::clamp(index, 0, pageCount() - 1);
}

float ScrollSnap::PageWidth() const {
    const auto own = GetComponent<RectTransform>();
    return own ? own->rect().width : 0.0f;
}

void ScrollSnap::Layout() {
    const float width = PageWidth();
    for (int i = 0; i < pageCount(); ++i) {
        const auto& page = pages_[static_cast<std::size_t>(i)];
        const auto rect = page ? page->GetComponent<RectTransform>() : Ref<RectTransform>();
        if (!rect) continue;
        // Anchored to the content's left edge and stretched to its height, so the size delta's x
        // is the full width and its y of 0 adds nothing. At width 300, page 2 is centred on 750
        // and spans 600 to 900.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({width, 0.0f});
        rect->SetAnchoredPosition({(static_cast<float>(i) + 0.5f) * width, 0.0f});
    }
    if (content_) {
        content_->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        // With the pivot on the left edge, an anchored x of -300 brings the content's point 300 to
        // the parent's left edge, which is where page 1 starts.
        content_->SetPivot({0.0f, 0.5f});
        content_->SetSizeDelta({static_cast<float>(pageCount()) * width, 0.0f});
    }
    SetOffset(offset_);
}

void ScrollSnap::SetOffset(float offset) {
    offset_ = offset;
    if (content_) content_->SetAnchoredPosition({-offset_, 0.0f});
}

// ---- moving -----------------------------------------------------------------------------

void ScrollSnap::GoToScreen(int index) {
    CollectPages();
    if (pages_.empty()) return;
    target_ = Clamp(index);
    // Starts from wherever the content is now, so a request made in mid-glide carries on without a
    // jump. The move it replaces raises no event.
    from_ = offset_;
    elapsed_ = 0.0f;
    moving_ = true;
    RefreshButtons();
}

void ScrollSnap::NextScreen() {
    // At the last page nothing starts, so no event follows, unlike a GoToScreen to the page
    // already shown.
    if (target_ + 1 < pageCount()) GoToScreen(target_ + 1);
}

void ScrollSnap::PreviousScreen() {
    if (target_ > 0) GoToScreen(target_ - 1);
}

void ScrollSnap::Update() {
    if (!moving_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // Worked out anew each frame, so a change of width during the glide still ends on the page's
    // edge.
    const float to = static_cast<float>(target_) * PageWidth();
    const float t = transitionSeconds > 0.0f ? std::min(1.0f, elapsed_ / transitionSeconds) : 1.0f;
    // Eases out: fast off the finger, gentle into the page.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway in time the eased share is 0.75: a glide from 0 to 300 is then at 225.
    SetOffset(from_ + (to - from_) * eased);
    if (t < 1.0f) return;
    // Cleared before the event, so that a listener sees the list settled and can start another
    // move from inside its handler.
    moving_ = false;
    onSelectionChangeEnd_.Invoke(target_);
}

void ScrollSnap::RefreshButtons() {
    if (prevButton_) prevButton_->SetInteractable(target_ > 0);
    if (nextButton_) nextButton_->SetInteractable(target_ + 1 < pageCount());
}

// ---- swipes and buttons -----------------------------------------------------------------

void ScrollSnap::OnPointerDown(PointerEventData& /*eventData*/) {}

void ScrollSnap::OnPointerUp(PointerEventData& eventData) {
    // The event data carries the press position, so nothing is kept from the press. Pressed at 400
    // and released at 320 gives -80, past the default threshold of 60: the next page.
    const float dx = eventData.position.x - eventData.pressPosition.x;
    if (std::fabs(dx) < swipeThreshold) return;
    if (dx < 0.0f)
        NextScreen();
    else
        PreviousScreen();
}

void ScrollSnap::SetContent(Ref<RectTransform> content) {
    content_ = std::move(content);
    collected_ = false;
    CollectPages();
    Layout();
    RefreshButtons();
}

void ScrollSnap::SetButtons(Ref<Button> previous, Ref<Button> next) {
    // The old buttons lose their listeners before the references are replaced. While the component
    // is inactive none are attached; OnEnable adds them later, and adding them here too would
    // double them.
    if (isActiveAndEnabled()) WireButtons(false);
    prevButton_ = std::move(previous);
    nextButton_ = std::move(next);
    // The buttons may sit among the content's children: they are no pages.
    collected_ = false;
    CollectPages();
    Layout();
    if (isActiveAndEnabled()) WireButtons(true);
    RefreshButtons();
}

void ScrollSnap::WireButtons(bool add) {
    const auto wire = [add](const Ref<Button>& button, Delegate<void()> handler) {
        if (!button) return;
        if (add)
            button->onClick().AddListener(std::move(handler));
        else
            button->onClick().RemoveListener(handler);
    };
    // Removal passes a freshly bound delegate, so it depends on two delegates for the same object
    // and method comparing equal.
    wire(prevButton_, Bind<void()>(this, &ScrollSnap::PreviousScreen));
    wire(nextButton_, Bind<void()>(this, &ScrollSnap::NextScreen));
}

void ScrollSnap::Awake() {
    CollectPages();
    target_ = Clamp(startingScreen);
    // Set before Layout, which applies offset_ as its last step. The starting page is therefore
    // shown at once, with no glide and no event.
    offset_ = static_cast<float>(target_) * PageWidth();
    Layout();
    RefreshButtons();
}

void ScrollSnap::OnEnable() {
    WireButtons(true);
    RefreshButtons();
}

void ScrollSnap::OnDisable() {
    WireButtons(false);
}

void ScrollSnap::Describe(Describer& d) {
    d.Field("content", content_)
        .Field("prevButton", prevButton_)
        .Field("nextButton", nextButton_)
        .Field("startingScreen", startingScreen)
        .Field("transitionSeconds", transitionSeconds)
        .Field("swipeThreshold", swipeThreshold);
}

}  // namespace engine::ui
