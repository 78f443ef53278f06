// The GUI pass: enabled clients draw once per frame in enabling order, and
// the pass records textures and labels with the colour and font size.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/Gui.h"
#include "support/EngineTest.h"

namespace {

using engine::GUI;
using engine::GuiCall;

// Joins the pass while enabled and leaves it when disabled. The passes counter tells whether OnGUI
// ran, independently of what the pass recorded.
class Painter : public engine::Component, public engine::GuiClient {
public:
    void OnEnable() override { GUI::Join(*this); }
    void OnDisable() override { GUI::Leave(*this); }
    void OnGUI() override {
        ++passes;
        GUI::DrawTexture({1, 2, 3, 4}, texture);
        // Set after the first texture, so that texture shows the colour the painter started with
        // and the label shows red.
        GUI::SetColor(engine::Color::red());
        GUI::SetLabelFontSize(15);
        GUI::Label({5, 6, 200, 30}, label);
        // A null texture leaves no record, so each painter adds two calls per pass: one texture
        // and one label.
        GUI::DrawTexture({0, 0, 1, 1}, nullptr);  // nothing to draw
    }
    std::shared_ptr<engine::Texture> texture;
    std::string label;
    int passes = 0;
};

class GuiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) { types.Register<Painter>(); });
    }
    engine::Ref<Painter> MakePainter(const std::string& label) {
        auto p = engine::GameObject::Create(label)->AddComponent<Painter>();
        // Filling these in after AddComponent is early enough, since drawing waits for the next
        // Step.
        p->texture = std::make_shared<engine::Texture>();
        p->texture->SetName("Tex " + label);
        p->label = label;
        return p;
    }
};

TEST_F(GuiTest, PassRecordsWhatEnabledClientsDrawInOrder) {
    auto first = MakePainter("one");
    auto second = MakePainter("two");
    Step();
    const auto& calls = GUI::LastPass();
    // Calls 0 and 1 belong to the first painter, 2 and 3 to the second.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, GuiCall::Kind::Texture);
    EXPECT_EQ(calls[0].texture, "Tex one");
    EXPECT_EQ(calls[0].color, engine::Color::white());
    EXPECT_EQ(calls[1].text, "one");
    EXPECT_EQ(calls[1].color, engine::Color::red());
    EXPECT_EQ(calls[1].fontSize, 15);
    // The colour is white again for each pass; the second client inherits the red.
    EXPECT_EQ(calls[2].texture, "Tex two");
    EXPECT_EQ(calls[2].color, engine::Color::red());
    // Disabling takes the first painter out of the pass, so the second now draws first and starts
    // from white instead of the inherited red.
    first->SetEnabled(false);
    Step();
    ASSERT_EQ(GUI::LastPass().size(), 2u);
    EXPECT_EQ(GUI::LastPass()[0].color, engine::Color::white());
    EXPECT_EQ(first->passes, 1);
    EXPECT_EQ(second->passes, 2);
    engine::DestroyImmediate(second->gameObject());
    Step();
    EXPECT_TRUE(GUI::LastPass().empty());
}

TEST_F(GuiTest, AClientJoinsOnceAndLeavesWhenAskedOrFreed) {
    auto painter = MakePainter("one");
    GUI::Join(*painter);  // already joined by OnEnable
    Step();
    // A client listed twice would have drawn twice in this frame.
    EXPECT_EQ(painter->passes, 1);
    ASSERT_EQ(GUI::LastPass().size(), 2u);

    GUI::Leave(*painter);
    Step();
    EXPECT_EQ(painter->passes, 1);
    GUI::Join(*painter);
    auto late = MakePainter("two");
    Step();
    EXPECT_EQ(painter->passes, 2);
    ASSERT_EQ(GUI::LastPass().size(), 4u);

    // A client destroyed without leaving is skipped, and dropped once freed.
    struct Sticky : Painter {
        void OnDisable() override {}
    };
    auto sticky = engine::GameObject::Create("sticky")->AddComponent<Sticky>();
    engine::DestroyImmediate(painter->gameObject());
    engine::DestroyImmediate(sticky->gameObject());
    Step();
    // It was destroyed before a frame ran, and being listed must not get it drawn.
    EXPECT_EQ(sticky->passes, 0);
    // Dropping the last Refs held here lets the following frames run with the client freed.
    painter.Reset();
    sticky.Reset();
    Step(2);
    ASSERT_EQ(GUI::LastPass().size(), 2u);
    EXPECT_EQ(GUI::LastPass()[1].text, "two");
    // One pass in the frame it joined, one in the frame after the destruction, and two from
    // Step(2).
    EXPECT_EQ(late->passes, 4);
}

}  // namespace
