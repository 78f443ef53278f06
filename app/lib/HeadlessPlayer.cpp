#include "app/lib/HeadlessPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/lib/HeadlessFighter.h"
#include "app/lib/HeadlessRewards.h"
#include "app/lib/HeadlessShopper.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/View.h"

namespace app {

namespace {

using engine::ui::EventSystem;

/// Whether `hit` is `target` or lies inside it (a label on a button).
bool IsInside(const engine::GameObject* hit, const engine::GameObject& target) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().get() == &target) return true;
    return false;
}

/// What the look needs of a button that only the scene's structure decides
/// (which components it and its relatives hold), found once per scene version.
struct ButtonParts {
    std::weak_ptr<engine::ui::Button> button;
    std::weak_ptr<engine::ui::RectTransform> rect;
    std::weak_ptr<engine::ui::Text> text;  // the first label written on it, if any
    std::weak_ptr<Bindmere::Core::View> view;
};

struct KnownButtons {
    std::uint64_t sceneVersion = 0;
    std::vector<ButtonParts> parts;
};

/// Every shown button with its parts, kept while the scene does not change;
/// what changes without a scene change (labels, positions, flags) is read on each look.
const std::vector<ButtonParts>& Buttons() {
    auto& known = engine::ResetOnce::Static<KnownButtons>();
    const std::uint64_t version = engine::detail::SceneVersion();
    if (known.sceneVersion == version) return known.parts;
    known.parts.clear();
    for (const auto& button : engine::FindObjectsOfType<engine::ui::Button>())
        known.parts.push_back({button.shared(),
                               button->GetComponent<engine::ui::RectTransform>().shared(),
                               button->GetComponentInChildren<engine::ui::Text>().shared(),
                               button->GetComponentInParent<Bindmere::Core::View>(true).shared()});
    known.sceneVersion = version;
    return known.parts;
}

std::string LabelOf(const engine::ui::Button& button, const ButtonParts& parts) {
    if (const auto text = parts.text.lock(); text && !text->IsDestroyed() && !text->text().empty())
        return text->text();
    return button.gameObject()->name();
}

std::string ScreenOf(const ButtonParts& parts) {
    const auto view = parts.view.lock();
    return view && !view->IsDestroyed() ? view->gameObject()->name() : std::string();
}

/// The device's input layer: this frame's touches reach the UI as pointers.
void ForwardTouches() {
    auto& events = EventSystem::Current();
    for (const auto& touch : engine::Input::touches()) {
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                events.InjectPointerDown(touch.position, touch.fingerId);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                events.InjectPointerUp(touch.position, touch.fingerId);
                break;
            default:
                break;
        }
    }
}

/// What the answering hand is reading, and when it last glanced.
struct Reading {
    HeadlessPlayer::Reader reader;
    double lastGlance = -1e9;
};

/// The buttons seen in one frame, while the scene has not changed since.
struct LastLook {
    int frame = -1;
    std::uint64_t sceneVersion = 0;
    std::vector<HeadlessPlayer::SeenButton> seen;
};

void ReadAndPress(Reading& reading) {
    // A person glances at the screen, not at every frame; reading every frame
    // cost most of a headless level's frame.
    if (!HeadlessPlayer::GlanceDue(reading.lastGlance)) return;
    // While it shops, the hands are busy there.
    if (HeadlessShopper::Look()) return;
    if (HeadlessRewards::Look()) return;
    const auto seen = HeadlessPlayer::VisibleAnswers();
    const HeadlessPlayer::SeenButton* choice = nullptr;
    for (const auto& answer : HeadlessPlayer::Answers()) {
        for (const auto& button : seen)
            if (button.label == answer) {
                choice = &button;
                break;
            }
        if (choice) break;
    }
    reading.reader.Follow(choice);
}

}  // namespace

const std::vector<std::string>& HeadlessPlayer::Answers() {
    static const std::vector<std::string> answers = {
        "OK", "Confirm and Play", "Tap to Play", "x2", "Continue", "Play", "5 Stars", "No Thanks",
        "Retry", "Path A", "Play Anyway", "Lose it",
        // The large promotion panel covers the victory popup until closed.
        "X"};
    return answers;
}

bool HeadlessPlayer::GlanceDue(double& lastSlot) {
    const double slot = std::floor(engine::Time::realtimeSinceStartupAsDouble() / GlanceSeconds);
    if (slot == lastSlot) return false;
    lastSlot = slot;
    return true;
}

std::vector<HeadlessPlayer::SeenButton> HeadlessPlayer::VisibleAnswers() {
    auto& last = engine::ResetOnce::Static<LastLook>();
    const int frame = engine::Time::frameCount();
    const std::uint64_t version = engine::detail::SceneVersion();
    if (last.frame == frame && last.sceneVersion == version) return last.seen;
    auto seen = VisibleButtons(Answers());
    last = {frame, version, seen};
    return seen;
}

std::vector<HeadlessPlayer::SeenButton> HeadlessPlayer::VisibleButtons(
    const std::vector<std::string>& labels) {
    // The pressable buttons so labelled and their centres, then what lies on
    // top at each centre, in one look over the canvases.
    std::vector<SeenButton> candidates;
    std::vector<const ButtonParts*> partsOf;
    std::vector<engine::Vector2> centres;
    for (const auto& parts : Buttons()) {
        const engine::Ref<engine::ui::Button> button(parts.button.lock());
        if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        const auto rect = parts.rect.lock();
        if (!rect || rect->IsDestroyed()) continue;
        std::string label = LabelOf(*button, parts);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) continue;
        const engine::Vector2 centre = rect->ScreenRect().center();
        candidates.push_back({button, std::move(label), {}, centre});
        partsOf.push_back(&parts);
        centres.push_back(centre);
    }
    const auto tops = EventSystem::Current().RaycastTopEach(centres);
    std::vector<SeenButton> seen;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        auto& candidate = candidates[i];
        if (!IsInside(tops[i].get(), *candidate.button->gameObject())) continue;
        candidate.screen = ScreenOf(*partsOf[i]);
        seen.push_back(std::move(candidate));
    }
    return seen;
}

bool HeadlessPlayer::Reader::Follow(const SeenButton* choice) {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (!choice) {
        button_ = {};
        return false;
    }
    if (button_ != choice->button) {
        button_ = choice->button;
        since_ = now;
    }
    if (now - since_ < reading_ || now - lastPress_ < reading_) return false;
    engine::LogInfo("Headless player: pressing \"" + choice->label + "\"" +
                    (choice->screen.empty() ? std::string() : " on " + choice->screen));
    engine::InputInjector::Tap(Finger, choice->position);
    lastPress_ = now;
    button_ = {};
    return true;
}

void HeadlessPlayer::Install(engine::Engine& engine, FighterEyes::Kind eyes) {
    auto reading = std::make_shared<Reading>();
    engine.AddSystem(engine::SystemPhase::Input, [reading] {
        ForwardTouches();
        ReadAndPress(*reading);
    });
    // The fighting half of the headless player plugs in here:
    HeadlessFighter::Install(engine, eyes);
}

}  // namespace app
