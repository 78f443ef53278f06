// The headless player's look at the screen keeps which buttons there are while
// the scene does not change, and still answers as a fresh look would: each
// change of the screen between two looks shows in the second, whether it
// changes the scene (a button or label made, destroyed, shown, hidden) or not
// (a label rewritten, a button moved, made unpressable or covered).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineTest.h"

namespace {

using app::HeadlessPlayer;
using engine::Ref;
using ui_test::MakeButton;
using ui_test::MakeCanvas;
using ui_test::MakeRect;
using Labels = std::vector<std::string>;

class HeadlessPlayerLookTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        canvas_ = MakeCanvas("Canvas");
    }
    /// The labels the player sees among `wanted`, in the order seen.
    static Labels Seen(const Labels& wanted = {"Play", "Go", "Shop", "Close"}) {
        Labels seen;
        for (const auto& button : HeadlessPlayer::VisibleButtons(wanted))
            seen.push_back(button.label);
        return seen;
    }
    static Ref<engine::ui::Text> WriteOn(const Ref<engine::ui::Button>& button, std::string text) {
        auto label = engine::GameObject::Create("Label");
        label->transform().SetParent(&button->transform(), false);
        auto written = label->AddComponent<engine::ui::Text>();
        written->SetText(std::move(text));
        return written;
    }

    Ref<engine::ui::Canvas> canvas_;
};

TEST_F(HeadlessPlayerLookTest, EveryChangeOfTheScreenBetweenTwoLooksShowsInTheSecond) {
    auto play = MakeButton("Play", canvas_->transform());
    EXPECT_EQ(Seen(), Labels{"Play"}) << "a button with no label reads as its name";
    EXPECT_EQ(Seen(), Labels{"Play"}) << "the same look again";

    const auto text = WriteOn(play, "Go");
    EXPECT_EQ(Seen(), Labels{"Go"}) << "a label written on it";
    text->SetText("Shop");
    EXPECT_EQ(Seen(), Labels{"Shop"}) << "the label rewritten";
    text->SetText("");
    EXPECT_EQ(Seen(), Labels{"Play"}) << "an empty label reads as the name";
    text->SetText("Shop");

    auto close = MakeButton("Close", canvas_->transform(), {0, 400});
    EXPECT_EQ(Seen(), (Labels{"Shop", "Close"})) << "a button made";
    const auto at = HeadlessPlayer::VisibleButtons({"Close"}).at(0).position;
    close->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, -400});
    EXPECT_NE(HeadlessPlayer::VisibleButtons({"Close"}).at(0).position, at) << "a button moved";

    close->SetInteractable(false);
    EXPECT_EQ(Seen(), Labels{"Shop"}) << "made unpressable";
    close->SetInteractable(true);
    close->SetEnabled(false);
    EXPECT_EQ(Seen(), Labels{"Shop"}) << "its button switched off";
    close->SetEnabled(true);
    close->gameObject()->SetActive(false);
    EXPECT_EQ(Seen(), Labels{"Shop"}) << "hidden";
    close->gameObject()->SetActive(true);
    EXPECT_EQ(Seen(), (Labels{"Shop", "Close"})) << "shown again";

    auto cover = MakeRect("Cover", canvas_->transform(), {0, 0}, {400, 400});
    cover->AddComponent<engine::ui::Image>();
    EXPECT_EQ(Seen(), Labels{"Close"}) << "covered by a later sibling";
    cover->SetActive(false);
    text->gameObject()->SetActive(false);
    EXPECT_EQ(Seen(), (Labels{"Play", "Close"})) << "its label hidden";

    engine::DestroyImmediate(play->gameObject());
    EXPECT_EQ(Seen(), Labels{"Close"}) << "a button destroyed";
}

}  // namespace
