// Key axes of the project settings ("Horizontal", "Vertical"): smoothing
// toward the held direction, gravity back to rest, snap on reversal, raw
// values, and axes that name no usable key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "support/EngineTest.h"

namespace {

using engine::Input;
using engine::InputInjector;
using engine::KeyCode;

class KeyAxisTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("kits"), false);
    }
};

TEST_F(KeyAxisTest, KeysEaseTheAxisAndGravityBringsItBack) {
    InputInjector::KeyDown(KeyCode::RightArrow);
    Step(10);  // sensitivity 3 per second: 0.5 after 1/6 s
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    Step(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    // Snap: reversing starts from 0, then eases the other way.
    InputInjector::KeyUp(KeyCode::RightArrow);
    InputInjector::KeyDown(KeyCode::A);
    Step(5);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.25f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    InputInjector::KeyUp(KeyCode::A);
    Step(3);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1f, 1e-4f);
    Step(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(KeyAxisTest, AxisNamingNoKnownKeyIsSkippedWithALine) {
    const auto dir = DataDir() / "assets";
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "ProjectSettings.json")
        << R"({"axes": [{"name": "Throttle", "source": "keys", "positive": "warp"},
                        {"name": "Brake", "source": "keys"}]})";
    Quit();
    Launch({}, dir, false);
    EXPECT_TRUE(logs.Contains("is not usable; skipped."));
    EXPECT_THROW((void)Input::GetAxis("Throttle"), engine::ArgumentException);
    EXPECT_THROW((void)Input::GetAxis("Brake"), engine::ArgumentException);
}

}  // namespace
