// Packaged resources by name: a name is a path inside the Resources folder,
// so a name that climbs out of it or is absolute is refused with one line,
// even when the file it points at exists and would load.

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "support/EngineTest.h"

namespace {

class ResourcesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("animation"));
    }
};

TEST_F(ResourcesTest, NamesThatLeaveTheResourcesFolderAreRefusedWithOneLine) {
    ASSERT_TRUE(engine::Resources::Load<engine::AudioClip>("Audio/Shot"));
    const std::string outside = (TestData("animation") / "Resources" / "Audio" / "Shot").string();
    for (const std::string& name : {std::string("../Resources/Audio/Shot"),
                                    std::string("../../animation/Resources/Audio/Shot"),
                                    std::string("Audio/../Audio/Shot"), outside}) {
        SCOPED_TRACE(name);
        logs.Clear();
        EXPECT_FALSE(engine::Resources::LoadAsset(name));
        EXPECT_EQ(logs.Count("Resources: '" + name +
                             "' is not a name inside the Resources folder; refused."),
                  1);
        EXPECT_EQ(logs.Lines().size(), 1u);
    }
    EXPECT_FALSE(engine::IsPackagedName(""));
    EXPECT_TRUE(engine::IsPackagedName("Config/..Dots"));
}

}  // namespace
