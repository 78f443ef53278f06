#pragma once
// The two concrete view bases. AnimatedView (popups) plays an open and a
// close animation on its content root, keeps a background blocker shown while
// open and a screen blocker shown only while a transition runs; every
// blocker is optional. SimpleView (the top bar) switches its content root on
// and off at once. Main thread only.

#include <memory>

#include "engine/core/GameObject.h"
#include "foundation/screens/Animations.h"
#include "foundation/screens/View.h"

namespace Bindmere::Views {

class AnimatedView : public Core::View {
public:
    /// By default a scale-up to open and a scale-down to close.
    AnimatedView();
    AnimatedView(const AnimatedView& other);
    AnimatedView& operator=(const AnimatedView&) = delete;

    using Core::View::Close;
    using Core::View::Open;

    /// Shows or hides the screen blocker; the view must have one.
    void ToggleScreenBlocker(bool state);

    // ---- editor data ----
    [[nodiscard]] const engine::Ref<engine::GameObject>& backgroundBlocker() const {
        return backgroundBlocker_;
    }
    void SetBackgroundBlocker(engine::Ref<engine::GameObject> blocker) {
        backgroundBlocker_ = std::move(blocker);
    }
    [[nodiscard]] const engine::Ref<engine::GameObject>& screenBlocker() const {
        return screenBlocker_;
    }
    void SetScreenBlocker(engine::Ref<engine::GameObject> blocker) {
        screenBlocker_ = std::move(blocker);
    }
    [[nodiscard]] const engine::Ref<engine::GameObject>& contentRoot() const {
        return contentRoot_;
    }
    void SetContentRoot(engine::Ref<engine::GameObject> root) { contentRoot_ = std::move(root); }
    void SetOpenAnimation(std::unique_ptr<Animations::IAnimation> animation) {
        openAnimation_ = std::move(animation);
    }
    void SetCloseAnimation(std::unique_ptr<Animations::IAnimation> animation) {
        closeAnimation_ = std::move(animation);
    }

    /// Scene data describes scale animations as records; other kinds are set in code.
    void Describe(engine::Describer& d) override;

protected:
    void Open(Action onComplete) override;
    void Close(Action onComplete) override;
    void ToggleImmediate(bool state) override;

private:
    /// Plays `animation`, or, when there is none, switches the content at once.
    void Play(Animations::IAnimation* animation, bool show, Action done);

    engine::Ref<engine::GameObject> backgroundBlocker_;
    engine::Ref<engine::GameObject> screenBlocker_;
    engine::Ref<engine::GameObject> contentRoot_;
    std::unique_ptr<Animations::IAnimation> openAnimation_;
    std::unique_ptr<Animations::IAnimation> closeAnimation_;
};

class SimpleView : public Core::View {
public:
    using Core::View::Close;
    using Core::View::Open;

    [[nodiscard]] const engine::Ref<engine::GameObject>& contentRoot() const {
        return contentRoot_;
    }
    void SetContentRoot(engine::Ref<engine::GameObject> root) { contentRoot_ = std::move(root); }

    void Describe(engine::Describer& d) override { d.Field("contentRoot", contentRoot_); }

protected:
    void Open(Action onComplete) override;
    void Close(Action onComplete) override;
    void ToggleImmediate(bool state) override;

private:
    engine::Ref<engine::GameObject> contentRoot_;
};

}  // namespace Bindmere::Views
