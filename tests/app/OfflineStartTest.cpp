// The game's load hooks on a device that is offline for its first 5 s: the
// network-needing bridge fails, then starts late when the network returns,
// and a callback held on it runs once.

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "support/EngineTest.h"

namespace {

using QuorvaleGames::Rigwright::QVFirebaseBridge;

class OfflineStartTest : public testing_support::EngineTest {};

TEST_F(OfflineStartTest, BridgeFailsOfflineThenStartsLateAndRunsHeldCallbackOnce) {
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 0}, {"at": 5, "value": 2}]})");
    Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
    int held = 0;
    QVFirebaseBridge::Instance().WhenInitialized([&] { ++held; });
    EXPECT_TRUE(logs.Contains(
        "Firebase Bridge: App is offline, will initialize again after being online."));
    EXPECT_FALSE(QVFirebaseBridge::Instance().Ready());

    StepSeconds(4.5);
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(logs.Contains("LateInitializing..."));

    StepSeconds(2.5);
    EXPECT_TRUE(logs.Contains("Internet Reachability changed to: ReachableViaLocalAreaNetwork"));
    EXPECT_TRUE(logs.Contains("Firebase Bridge: LateInitializing..."));
    EXPECT_TRUE(
        logs.Contains("Firebase Bridge: LateInitialization complete with result: Initialized"));
    EXPECT_TRUE(QVFirebaseBridge::Instance().Ready());
    EXPECT_EQ(held, 1);

    StepSeconds(3);
    EXPECT_EQ(held, 1);
    Quit();  // the held callback captures a local
}

TEST_F(OfflineStartTest, UnavailableDependenciesFailTheBridge) {
    SetDeviceProfile(R"({"sdk": {"cloud": {"dependencyStatus": "UnavailableMissing"}}})");
    Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
    StepSeconds(1);
    EXPECT_TRUE(logs.Contains("Firebase Bridge: Firebase app init result: UnavailableMissing"));
    EXPECT_FALSE(QVFirebaseBridge::Instance().Ready());
    EXPECT_EQ(QVFirebaseBridge::Instance().FirebaseApp(), nullptr);
}

}  // namespace
