#pragma once
// A count-up text animator for currency counters: UpdateValue counts the shown
// integer linearly to a new value over `duration` seconds of real time (the
// time scale does not slow it), writing the formatted number into the text
// widget at every frame. At most one count runs; a new one starts from the
// number currently shown. The count runs in the engine's frame loop, on no
// host object, and stops when the animator is destroyed or its widget is.
// Main thread only.

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class NumberAnimator {
public:
    using Formatter = std::function<std::string(int)>;
    using TextSetter = std::function<void(const std::string&)>;

    /// Writes through `setText`; an empty formatter means DefaultFormatter.
    NumberAnimator(TextSetter setText, float updateDuration, Formatter textFormatter = {});
    /// Any text widget with SetText(text): UI text, in-scene or UI rich text.
    template <class Widget>
    requires requires(Widget& w, const std::string& s) { w.SetText(s); }
    NumberAnimator(const engine::Ref<Widget>& widget, float updateDuration,
                   Formatter textFormatter = {});
    NumberAnimator(NumberAnimator&&) noexcept = default;
    NumberAnimator& operator=(NumberAnimator&&) noexcept;
    NumberAnimator(const NumberAnimator&) = delete;
    NumberAnimator& operator=(const NumberAnimator&) = delete;
    ~NumberAnimator();

    /// "{0:n0}" in the current culture: group separators, no decimals.
    [[nodiscard]] static std::string DefaultFormatter(int value);

    /// Shows `value` at once.
    void InitializeValue(int value);
    /// Stops the running count where it is and counts from Value() to `value`.
    void UpdateValue(int value);
    [[nodiscard]] int Value() const;
    void SetValue(int value);
    [[nodiscard]] bool IsAnimating() const;
    [[nodiscard]] float duration() const;

private:
    struct State;
    NumberAnimator(TextSetter setText, std::function<bool()> targetAlive, float updateDuration,
                   Formatter textFormatter);
    void Stop();
    static engine::Routine Count(std::shared_ptr<State> state, int from, int to);

    std::shared_ptr<State> state_;
};

// ---------------------------------------------------------------------------

template <class Widget>
requires requires(Widget& w, const std::string& s) {
    w.SetText(s);
}
NumberAnimator::NumberAnimator(const engine::Ref<Widget>& widget, float updateDuration,
                               Formatter textFormatter)
    : NumberAnimator(
          [widget](const std::string& text) {
              if (widget) widget->SetText(text);
          },
          [widget] { return static_cast<bool>(widget); }, updateDuration,
          std::move(textFormatter)) {}
