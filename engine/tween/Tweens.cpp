/*
 * Creates tweens and sequences, registers them with the tween manager, and controls or counts them
 * in bulk. The To overloads and Delayed all end in Make, while the bulk calls by target or id go
 * through ForMatching. Both rely on the manager's ForEach or Add, so only live top-level tweens
 * are found; a tween inside a sequence is reached through that sequence.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

namespace engine {

// The manager keeps its own shared_ptr, so a caller may drop the returned handle and the tween
// still plays. The template body lives in this source file, so a new value type needs its own To
// overload here.
template <class T>
std::shared_ptr<Tweener<T>> Tweens::Make(std::function<T()> getter,
                                         std::function<void(const T&)> setter, T end,
                                         float duration) {
    auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
    TweenManager::Instance().Add(tween);
    return tween;
}

std::shared_ptr<Tweener<float>> Tweens::To(std::function<float()> getter,
                                           std::function<void(const float&)> setter, float end,
                                           float duration) {
    return Make<float>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener<Vector2>> Tweens::To(std::function<Vector2()> getter,
                                             std::function<void(const Vector2&)> setter,
                                             Vector2 end, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener<Vector3>> Tweens::To(std::function<Vector3()> getter,
                                             std::function<void(const Vector3&)> setter,
                                             Vector3 end, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener<Color>> Tweens::To(std::function<Color()> getter,
                                           std::function<void(const Color&)> setter, Color end,
                                           float duration) {
    return Make<Color>(std::move(getter), std::move(setter), end, duration);
}

SequencePtr Tweens::Sequence() {
    // Qualified because inside this class the plain name Sequence means this method.
    auto sequence = std::make_shared<engine::Sequence>();
    TweenManager::Instance().Add(sequence);
    return sequence;
}

TweenPtr Tweens::Delayed(float seconds, Tween::Callback onComplete) {
    // Without a getter and a setter the tween reads a default value and writes nothing, so it only
    // lets `seconds` pass on its clock before OnComplete runs.
    auto tween = Make<float>(nullptr, nullptr, 0.0f, seconds);
    tween->OnComplete(std::move(onComplete));
    return tween;
}

namespace {
// Runs `action` on a snapshot of the live tweens that match, so actions may
// kill or create tweens.
template <class Match, class Action>
int ForMatching(Match&& match, Action&& action) {
    // Acting inside ForEach could run callbacks that add tweens to the vector being walked. The
    // copied pointers also keep each hit alive if an earlier action kills it; the action on it
    // then does nothing, but it is still counted in the result.
    std::vector<TweenPtr> hits;
    TweenManager::Instance().ForEach([&](const TweenPtr& t) {
        if (match(*t)) hits.push_back(t);
    });
    for (auto& t : hits) action(*t);
    return static_cast<int>(hits.size());
}
}  // namespace

int Tweens::Kill(const void* target, bool complete) {
    // A tween without a target stores null, so a null argument would otherwise match all of those.
    if (!target) return 0;
    return ForMatching([&](const Tween& t) { return t.Target() == target; },
                       [&](Tween& t) { t.Kill(complete); });
}

int Tweens::KillById(std::string_view id, bool complete) {
    // Tweens without an id are skipped, so an empty `id` matches nothing.
    return ForMatching([&](const Tween& t) { return !t.Id().empty() && t.Id() == id; },
                       [&](Tween& t) { t.Kill(complete); });
}

int Tweens::KillAll(bool complete) {
    return ForMatching([](const Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}

int Tweens::Complete(const void* target) {
    if (!target) return 0;
    return ForMatching([&](const Tween& t) { return t.Target() == target; },
                       [](Tween& t) { t.Complete(); });
}

int Tweens::Pause(const void* target) {
    if (!target) return 0;
    return ForMatching([&](const Tween& t) { return t.Target() == target; },
                       [](Tween& t) { t.Pause(); });
}

int Tweens::Play(const void* target) {
    if (!target) return 0;
    return ForMatching([&](const Tween& t) { return t.Target() == target; },
                       [](Tween& t) { t.Play(); });
}

bool Tweens::IsTweening(const void* target, bool playing) {
    if (!target) return false;
    bool found = false;
    TweenManager::Instance().ForEach([&](const TweenPtr& t) {
        // With `playing` set, paused tweens do not count, though one still waiting out its delay
        // does. Otherwise any live tween on the target is enough.
        if (t->Target() == target && (!playing || t->IsPlaying())) found = true;
    });
    return found;
}

int Tweens::ActiveCount() {
    // Paused tweens are included here, unlike in PlayingCount.
    return static_cast<int>(TweenManager::Instance().ActiveCount());
}

int Tweens::PlayingCount() {
    int n = 0;
    TweenManager::Instance().ForEach([&](const TweenPtr& t) {
        if (t->IsPlaying()) ++n;
    });
    return n;
}

}  // namespace engine
