/*
 * Shows and hides a view's content root and its blockers, either through an animation or at once.
 * An AnimatedView raises its blockers, then hands Play its content root and a callback; that
 * callback lowers the blockers and tells the caller. Scene data, setters and the copy constructor
 * fill the two animation slots that Open and Close later read. The content root must be set before
 * a view is opened, closed or toggled, as it is used without a check.
 */
#include "foundation/screens/Views.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Bindmere::Views {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::unique_ptr<Animations::IAnimation> CloneOf(
    const std::unique_ptr<Animations::IAnimation>& animation) {
    return animation ? animation->Clone() : nullptr;
}

/// The scale animation behind `animation`, made when empty so scene data can fill it.
Animations::ScaleAnimation* ScaleSlot(std::unique_ptr<Animations::IAnimation>& animation,
                                      bool open) {
    if (!animation) animation = std::make_unique<Animations::ScaleAnimation>(open);
    // Null for an animation of another kind, so Describe skips that field and leaves an animation
    // set in code alone.
    return dynamic_cast<Animations::ScaleAnimation*>(animation.get());
}
}  // namespace

AnimatedView::AnimatedView()
    : openAnimation_(std::make_unique<Animations::ScaleAnimation>(true)),
      closeAnimation_(std::make_unique<Animations::ScaleAnimation>(false)) {}

// The animations are held by unique_ptr, so the copy gets its own clones, and an empty slot stays
// empty.
AnimatedView::AnimatedView(const AnimatedView& other)
    : Core::View(other),
      backgroundBlocker_(other.backgroundBlocker_),
      screenBlocker_(other.screenBlocker_),
      contentRoot_(other.contentRoot_),
      openAnimation_(CloneOf(other.openAnimation_)),
      closeAnimation_(CloneOf(other.closeAnimation_)) {}

void AnimatedView::Describe(engine::Describer& d) {
    d.Field("backgroundBlocker", backgroundBlocker_)
        .Field("screenBlocker", screenBlocker_)
        .Field("contentRoot", contentRoot_);
    if (auto* open = ScaleSlot(openAnimation_, true)) d.Field("openAnimation", *open);
    if (auto* close = ScaleSlot(closeAnimation_, false)) d.Field("closeAnimation", *close);
}

void AnimatedView::ToggleScreenBlocker(bool state) {
    screenBlocker_->SetActive(state);
}

void AnimatedView::Open(Action onComplete) {
    SetShown(backgroundBlocker_, true);
    // Must come before Play: with no animation, Play runs the callback before it returns, and a
    // blocker raised afterwards would stay up.
    SetShown(screenBlocker_, true);
    Play(openAnimation_.get(), true,
         [self = engine::RefTo(this), onComplete = std::move(onComplete)] {
             // The view may be gone when the animation ends; the caller's onComplete is then not
             // called either.
             if (!self) return;
             SetShown(self->screenBlocker_, false);
             if (onComplete) onComplete();
         });
}

void AnimatedView::Close(Action onComplete) {
    SetShown(screenBlocker_, true);
    Play(closeAnimation_.get(), false,
         [self = engine::RefTo(this), onComplete = std::move(onComplete)] {
             if (!self) return;
             // Lowered only now, so the background stays covered while the content is still
             // closing.
             SetShown(self->backgroundBlocker_, false);
             SetShown(self->screenBlocker_, false);
             if (onComplete) onComplete();
         });
}

void AnimatedView::ToggleImmediate(bool state) {
    contentRoot_->SetActive(state);
    SetShown(backgroundBlocker_, state);
    SetShown(screenBlocker_, false);
}

// Without an animation the view would stay half-open for good; it switches at once instead.
void AnimatedView::Play(Animations::IAnimation* animation, bool show, Action done) {
    if (animation) {
        animation->Play(contentRoot_->transform(), std::move(done));
        return;
    }
    engine::LogWarning(name() + ": no " + (show ? "open" : "close") +
                       " animation; the view switches at once.");
    contentRoot_->SetActive(show);
    // Needs no check, since Open and Close both pass a lambda that tests the caller's own
    // callback.
    done();
}

void SimpleView::Open(Action onComplete) {
    contentRoot_->SetActive(true);
    if (onComplete) onComplete();
}

void SimpleView::Close(Action onComplete) {
    contentRoot_->SetActive(false);
    if (onComplete) onComplete();
}

void SimpleView::ToggleImmediate(bool state) {
    contentRoot_->SetActive(state);
}

}  // namespace Bindmere::Views
