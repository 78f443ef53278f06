// The console stand-in: ordering by category then priority, containers as
// groups, driving entries by name.

#include <climits>

#include <gtest/gtest.h>

#include "engine/debug/DebugConsole.h"
#include "support/EngineTest.h"

namespace {

using engine::ConsoleEntry;
using engine::DebugConsole;

class DebugConsoleTest : public testing_support::EngineTest {};

TEST_F(DebugConsoleTest, ListsByCategoryThenPriorityAndDrivesEntries) {
    Launch();
    int pressed = 0;
    bool flag = false;
    // Without a setter the view is read-only, so the Write to it below returns false.
    DebugConsole::AddEntry(ConsoleEntry::View("Late", "A", 5, [] { return engine::Value(1); }));
    DebugConsole::AddEntry(ConsoleEntry::Button("Go", "B", 0, [&] { ++pressed; }));
    // INT_MIN is the lowest possible priority, so Flag is listed ahead of Late, whose priority is
    // 5, although it was added last.
    DebugConsole::AddEntry(ConsoleEntry::View(
        "Flag", "A", INT_MIN, [&] { return engine::Value(flag); },
        [&](const engine::Value& v) { flag = v.Get<bool>(); }));
    // Categories become headings, a view with a setter is marked editable, and a button shows just
    // its name in brackets.
    EXPECT_EQ(DebugConsole::Dump(), "[A]\n  Flag = False (editable)\n  Late = 1\n[B]\n  [Go]\n");
    EXPECT_TRUE(DebugConsole::Press("B", "Go"));
    EXPECT_FALSE(DebugConsole::Press("B", "Missing"));
    EXPECT_TRUE(DebugConsole::Write("A", "Flag", engine::Value(true)));
    EXPECT_FALSE(DebugConsole::Write("A", "Late", engine::Value(2)));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(DebugConsole::Read("A", "Flag")->ToString(), "True");
}

TEST_F(DebugConsoleTest, ContainersComeAndGoAsAGroupAndStateResetsPerLaunch) {
    Launch();
    // The test holds its own pointer to the group, so the same group can be added again after its
    // removal.
    auto group = std::make_shared<engine::ConsoleContainer>();
    group->Add(ConsoleEntry::Button("One", "M", 0, [] {}));
    group->Add(ConsoleEntry::Button("Two", "M", 0, [] {}));
    DebugConsole::AddContainer(group);
    DebugConsole::AddContainer(group);  // once only
    // Two entries, not four: the repeated add changed nothing, and a single removal then empties
    // the listing.
    EXPECT_EQ(DebugConsole::Listing().size(), 2u);
    DebugConsole::RemoveContainer(group);
    EXPECT_TRUE(DebugConsole::Listing().empty());
    DebugConsole::Initialize();
    EXPECT_TRUE(DebugConsole::IsInitialized());
    // Added back before the relaunch, so the empty listing afterwards is the work of the relaunch
    // and not of the earlier removal.
    DebugConsole::AddContainer(group);
    Relaunch();
    EXPECT_FALSE(DebugConsole::IsInitialized());
    EXPECT_TRUE(DebugConsole::Listing().empty());
    // Every later launch starts fresh too, not only the first.
    DebugConsole::Initialize();
    Relaunch();
    EXPECT_FALSE(DebugConsole::IsInitialized());
}

}  // namespace
