/*
 * Counts a shown integer from one value to another, a step per frame, in a routine that shares its
 * state with the animator. UpdateValue ends the count in progress and starts Count from the
 * current value; Count stores each step and passes it through the formatter to the text setter.
 * The routine holds its own shared pointer, so the state lasts as long as either side needs it.
 * Moving leaves the source without state: Stop and IsAnimating accept that, while the value
 * methods need it.
 */
#include "foundation/utilities/NumberAnimator.h"

#include <cmath>

#include "engine/core/Culture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "foundation/text/Format.h"

struct NumberAnimator::State {
    float duration = 0;
    TextSetter setText;
    Formatter textFormatter;
    // Empty when the animator was built from a plain setter; Count then runs without a liveness
    // check.
    std::function<bool()> targetAlive;
    engine::RoutineHandle activeAnimation;
    int value = 0;

    void Show() {
        if (setText) setText(textFormatter(value));
    }
};

NumberAnimator::NumberAnimator(TextSetter setText, float updateDuration, Formatter textFormatter)
    : NumberAnimator(std::move(setText), {}, updateDuration, std::move(textFormatter)) {}

NumberAnimator::NumberAnimator(TextSetter setText, std::function<bool()> targetAlive,
                               float updateDuration, Formatter textFormatter)
    : state_(std::make_shared<State>()) {
    state_->duration = updateDuration;
    state_->setText = std::move(setText);
    // Settled once here, so Show can call the formatter without testing it.
    state_->textFormatter = textFormatter ? std::move(textFormatter) : Formatter(&DefaultFormatter);
    state_->targetAlive = std::move(targetAlive);
}

NumberAnimator& NumberAnimator::operator=(NumberAnimator&& other) noexcept {
    if (this != &other) {
        // Ends this animator's own count first, because its handle is out of reach once state_ is
        // replaced.
        Stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

NumberAnimator::~NumberAnimator() {
    Stop();
}

std::string NumberAnimator::DefaultFormatter(int value) {
    return foundation::Format(engine::Culture::Current(), "{0:n0}", value);
}

void NumberAnimator::InitializeValue(int value) {
    state_->value = value;
    state_->Show();
}

void NumberAnimator::UpdateValue(int value) {
    Stop();
    state_->activeAnimation = engine::RoutineHandle(
        engine::Engine::Get().Routines().Start(Count(state_, state_->value, value), nullptr));
}

int NumberAnimator::Value() const {
    return state_->value;
}
// Leaves the text as it is; the next UpdateValue counts from this number.
void NumberAnimator::SetValue(int value) {
    state_->value = value;
}
float NumberAnimator::duration() const {
    return state_->duration;
}

bool NumberAnimator::IsAnimating() const {
    return state_ && state_->activeAnimation.IsRunning();
}

void NumberAnimator::Stop() {
    if (!state_) return;
    auto running = state_->activeAnimation.State().lock();
    state_->activeAnimation = {};
    if (running && engine::Engine::IsRunning()) engine::Engine::Get().Routines().Stop(running);
}

engine::Routine NumberAnimator::Count(std::shared_ptr<State> state, int from, int to) {
    // Subtracts in double, so two far-apart ints cannot overflow.
    const double change = static_cast<double>(to) - from;
    double elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        if (state->targetAlive && !state->targetAlive()) co_return;
        elapsed += engine::Time::unscaledDeltaTime();
        // A zero duration is done on the first frame, which also keeps zero out of the division
        // below. Counting 100 to 200 over 0.5 seconds, 0.125 elapsed gives fraction 0.25 and the
        // value 125; the last step uses exactly 1.0 and so lands on `to`.
        const bool done = elapsed >= state->duration;
        const double fraction = done ? 1.0 : elapsed / state->duration;
        // Rounds half to even, as the engine's integer tweens do.
        state->value = static_cast<int>(std::nearbyint(from + change * fraction));
        state->Show();
        if (done) co_return;
    }
}
