// The two button widgets that give a click its feel: a haptic tap and a click
// sound of the button's kind (or the night-vision sound on a vision button),
// each as its switches say; the advanced button always taps and sounds.

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/core/Enum.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/flow/ui/Widgets.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioLog;
using Managers::AudioManager;
using Managers::VibrationManager;
using ButtonType = AudioManager::ButtonType;
using Haptic = VibrationManager::VibrationType;

// Each test puts one button widget on an object, clicks it through the event system and compares
// two records: the clip names taken from AudioLog and the haptic names that the vibration output
// pushed into `taps`. Click() empties both records first, so an expectation covers exactly one
// click.
class ButtonFeedbackTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        audio->_uiAudioSource =
            engine::GameObject::Create("UiSource")->AddComponent<engine::AudioSource>();
        // Every clip gets its own name, because the name is all the log comparison has to tell an
        // open, a close and a vision sound apart.
        audio->buttonSounds = {
            {{ButtonType::OpenButton, Clip("Open")}, {ButtonType::CloseButton, Clip("Close")}}};
        audio->_visionSFX = Clip("Vision");
        // The output callback stands in for the device and stores the haptic as its enum name, so
        // Haptic::Rigid is compared as "Rigid". It holds the fixture by raw pointer and is
        // therefore valid only while this test object lives.
        VibrationManager::SetOutput(
            {[this](Haptic t) { taps.push_back(engine::EnumToString(t)); }, {}});
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, 0.2f);
    }
    /// A button on screen carrying `TWidget`.
    template <class TWidget>
    engine::Ref<TWidget> Widget(const std::string& name) {
        auto object = engine::GameObject::Create(name);
        object->AddComponent<engine::ui::RectTransform>();
        // A widget derived from Button is itself the button. Any other widget gets a plain Button
        // on the same object, added before the widget so that it is already there when the widget
        // arrives.
        if constexpr (!std::is_base_of_v<engine::ui::Button, TWidget>)
            object->AddComponent<engine::ui::Button>();
        return object->AddComponent<TWidget>();
    }
    /// What one click played: the clip names, in order.
    std::vector<std::string> Click(const engine::Component& widget) {
        AudioLog::Clear();
        taps.clear();
        engine::ui::EventSystem::Current().SimulateClick(widget);
        std::vector<std::string> clips;
        // The log keeps play order, so a click that played two sounds would give a list of two and
        // fail the one-element comparisons below.
        for (const auto& entry : AudioLog::Entries()) clips.push_back(entry.clip);
        return clips;
    }

    std::vector<std::string> taps;
};

using Played = std::vector<std::string>;

TEST_F(ButtonFeedbackTest, TheAudioWidgetTapsAndSoundsAsItsSwitchesSay) {
    auto widget = Widget<ButtonAudio>("Open");
    widget->buttonType = ButtonType::OpenButton;
    EXPECT_EQ(Click(*widget), Played{"Open"});
    EXPECT_EQ(taps, Played{"Selection"});

    // The haptic is changed on the live widget, after a first click gave "Selection". The expected
    // "Rigid" shows that the field is read at each click and not kept from setup.
    widget->vibrationType = Haptic::Rigid;
    widget->visionButton = true;  // the vision sound and nothing more
    EXPECT_EQ(Click(*widget), Played{"Vision"});
    EXPECT_EQ(taps, Played{"Rigid"});

    widget->visionButton = false;
    widget->EnableSound = false;
    widget->EnableVibration = false;
    EXPECT_TRUE(Click(*widget).empty());
    EXPECT_TRUE(taps.empty());
}

TEST_F(ButtonFeedbackTest, TheAdvancedButtonAlwaysTapsAndSoundsAndStillClicks) {
    auto button = Widget<ButtonAdvanced>("Close");
    button->buttonType = ButtonType::CloseButton;
    button->vibrateType = Haptic::Heavy;
    int clicked = 0;
    button->onClick().AddListener([&] { ++clicked; });
    EXPECT_EQ(Click(*button), Played{"Close"});
    EXPECT_EQ(taps, Played{"Heavy"});
    EXPECT_EQ(clicked, 1);

    button->visionButton = true;
    EXPECT_EQ(Click(*button), Played{"Vision"});
    // Click() does not touch this counter, so it runs on from 1 to 2: the vision sound replaces
    // the close sound but leaves the normal click event in place.
    EXPECT_EQ(clicked, 2);
}

}  // namespace
