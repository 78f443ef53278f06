/*
 * Keeps a view's state while a derived class does the showing and hiding. Open and Close mark a
 * transition as running and pass on a numbered completion; calling it settles the state and runs
 * the matching callback.
 */
#include "foundation/screens/View.h"

#include <utility>

namespace Bindmere::Core {

void View::Open() {
    if (!CanOpen()) return;
    // Marked first because the derived Open may complete at once; that completion would be ignored
    // without the flag, leaving the view in transition for good.
    isOpeningOrClosing_ = true;
    Open(Completion(true));
}

void View::Close() {
    if (!CanClose()) return;
    isOpeningOrClosing_ = true;
    Close(Completion(false));
}

View::Action View::Completion(bool opened) {
    const unsigned id = ++transition_;
    auto self = engine::RefTo(this);
    return [self, id, opened] {
        // Once transition 4 has begun, the completion made for 3 no longer matches.
        if (!self || self->transition_ != id || !self->isOpeningOrClosing_) return;
        self->isOpeningOrClosing_ = false;
        self->isOpened_ = opened;
        if (opened)
            self->Opened();
        else
            self->Closed();
    };
}

void View::ToggleView(bool state) {
    if (isOpeningOrClosing_) return;
    ToggleImmediate(state);
    isOpened_ = state;
}

void View::OnOpened(Action callback) {
    // Stays stored even when run at once below, so it runs again at the next Opened().
    onOpened_ = callback;
    if (callback && isOpened_) callback();
}

void View::OnClosed(Action callback) {
    onClosed_ = callback;
    if (callback && !isOpened_) callback();
}

// The callback is taken out before it runs, so one it stores for the next
// transition is kept.
void View::Opened() {
    if (!onOpened_) return;
    auto callback = std::exchange(onOpened_, nullptr);
    callback();
}

void View::Closed() {
    if (!onClosed_) return;
    auto callback = std::exchange(onClosed_, nullptr);
    callback();
}

}  // namespace Bindmere::Core
