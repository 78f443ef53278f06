#pragma once
// Screens are a triple: a view (shows and hides widgets), a view model (binds
// the view to a model) and a plain model (the logic). A view is closed,
// opening, open or closing. Open() and Close() start a transition only from a
// resting state (closed, open); the derived view's transition reports its end
// through the completion it is given, and only then does the view count as
// open or closed and run its one-shot callback. ToggleView switches at once,
// runs no callback and is ignored during a transition. Main thread only.

#include <functional>

#include "engine/core/Component.h"

namespace Bindmere::Core {

class View : public engine::Component {
public:
    using Action = std::function<void()>;

    // ---- state ----
    [[nodiscard]] bool CanOpen() const { return !isOpeningOrClosing_ && !isOpened_; }
    [[nodiscard]] bool CanClose() const { return isOpened_ && !isOpeningOrClosing_; }
    [[nodiscard]] bool IsActive() const { return isOpened_ || isOpeningOrClosing_; }
    [[nodiscard]] bool IsOpened() const { return isOpened_; }
    [[nodiscard]] bool IsOpeningOrClosing() const { return isOpeningOrClosing_; }

    // ---- transitions ----
    /// Starts opening when CanOpen(); otherwise nothing.
    void Open();
    /// Starts closing when CanClose(); otherwise nothing.
    void Close();
    /// Shows or hides at once when no transition runs; no callback runs.
    void ToggleView(bool state);

    // ---- one-shot callbacks ----
    /// Replaces the callback run at the next Opened(); runs it at once too
    /// when the view is already open.
    void OnOpened(Action callback);
    /// Replaces the callback run at the next Closed(); runs it at once too
    /// when the view is not open.
    void OnClosed(Action callback);

protected:
    /// Starts showing; calls `onComplete` exactly once when fully shown.
    virtual void Open(Action onComplete) = 0;
    /// Starts hiding; calls `onComplete` exactly once when fully hidden.
    virtual void Close(Action onComplete) = 0;
    /// Shows or hides with no transition.
    virtual void ToggleImmediate(bool state) = 0;
    /// Runs and clears the stored open callback.
    virtual void Opened();
    /// Runs and clears the stored close callback.
    virtual void Closed();

private:
    /// A completion that takes effect once, and only for the transition it was made for.
    Action Completion(bool opened);

    bool isOpeningOrClosing_ = false;
    bool isOpened_ = false;
    Action onOpened_;
    Action onClosed_;
    unsigned transition_ = 0;  // numbers transitions so a stale completion is ignored
};

}  // namespace Bindmere::Core
