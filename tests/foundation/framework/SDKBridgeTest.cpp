// SDK bridges: start lines without timing, failing at once when offline and
// starting again late when the network returns, WhenInitialized held across
// failures.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "foundation/framework/Reachability.h"
#include "foundation/framework/SDKBridge.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "support/EngineTest.h"

namespace sdk_bridge_test {

using engine::NetworkReachability;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::ReachabilitySeam;
using QuorvaleGames::Rigwright::ResultSetter;
using QuorvaleGames::Rigwright::SDKBridge;
constexpr auto kOk = InitializationResult::Initialized;
constexpr auto kFailed = InitializationResult::FailedToInitialize;
// The bridge's log texts end with this id on a line of its own; Lines() cuts it off so that the
// expectations hold just the message.
const std::string kId = "com.quorvalegames.scopeline";

/// A bridge whose SDK answers when the test calls `pending` (or at once with `autoResult`).
class CloudBridge : public SDKBridge<CloudBridge> {
public:
    using SDKBridge::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Cloud Bridge");
    }
    std::optional<Result> autoResult;
    // Checked before autoResult, so with both set the start throws and autoResult is not reported.
    bool throws = false;
    ResultSetter pending;
    int starts = 0;

protected:
    void Initialize(ResultSetter setResult) override {
        // Counted before the throw, so starts also covers an attempt that ended in an exception,
        // and 0 proves that the SDK's own start was not reached.
        ++starts;
        if (throws) throw engine::InvalidOperationException("sdk missing");
        if (autoResult)
            setResult(*autoResult);
        else
            pending = std::move(setResult);
    }
};

class SDKBridgeTest : public testing_support::EngineTest {
protected:
    // The log is cleared after Launch, so lines written while launching cannot get into the exact
    // comparisons of Lines().
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        logs.Clear();
    }
    /// The bridge's printed lines with a severity mark, without the bundle id suffix.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : logs.Entries()) {
            if (e.tag != "Cloud Bridge") continue;
            std::string text = e.text;
            // Both endings are tried, with and without a space after the bracket. For example
            // "Initializing...\n[com.quorvalegames.scopeline]" becomes "Initializing...", while a
            // text without the suffix stays as it is.
            for (const std::string& suffix : {"\n[" + kId + "]", "\n[" + kId + "] "})
                if (text.ends_with(suffix)) text = text.substr(0, text.size() - suffix.size());
            // Errors get "E " and every other severity gets "I ", so a warning would look like an
            // info line here.
            out.push_back((e.type == engine::LogType::Error ? "E " : "I ") + text);
        }
        return out;
    }
};

TEST_F(SDKBridgeTest, StartedOfflineItFailsAtOnceAndStartsLateWhenTheNetworkReturns) {
    auto& bridge = CloudBridge::Instance();
    // Set before Initialize, because the start reads the network state to choose between calling
    // the SDK and failing at once.
    ReachabilitySeam::Set(NetworkReachability::NotReachable);
    std::vector<InitializationResult> early, late;
    int initialized = 0;
    bridge.WhenReady([&](InitializationResult r) { early.push_back(r); });
    bridge.WhenInitialized([&] { ++initialized; });
    bridge.Initialize();
    // Registered after the offline failure, so the callback runs at once with FailedToInitialize;
    // the one registered earlier was told when the failure was reported.
    bridge.WhenReady([&](InitializationResult r) { late.push_back(r); });
    bridge.WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(early, std::vector<InitializationResult>{kFailed});
    EXPECT_EQ(late, std::vector<InitializationResult>{kFailed});
    EXPECT_EQ(bridge.starts, 0);

    // Failed and still offline: a second start only logs; nothing held runs.
    bridge.Initialize();
    // The event is raised by hand with NotReachable again, so a bridge that started its SDK on
    // whatever change arrives would show up in starts.
    ReachabilitySeam::NetworkReachabilityChanged().Invoke(NetworkReachability::NotReachable);
    EXPECT_EQ(initialized, 0);
    EXPECT_EQ(bridge.starts, 0);
    // The offline error comes before the completion line. The second Initialize is refused as
    // "Already initialized!" although the result was a failure, so a retry comes through the
    // network event and not through the caller.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "E App is offline, will initialize again after being online.",
                           "I Initialization complete with result: FailedToInitialize",
                           "E Already initialized!",
                       }));

    logs.Clear();
    // The late start runs inside this call: starts is 1 as soon as it returns, but Ready() stays
    // false until the SDK reports through pending.
    ReachabilitySeam::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(bridge.LateInitialized());
    EXPECT_EQ(bridge.starts, 1);
    EXPECT_FALSE(bridge.Ready());
    bridge.pending(kOk);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "I LateInitializing...",
                           "I LateInitialization complete with result: Initialized",
                       }));
    // Both held callbacks run, the one registered before the start and the one registered after
    // the offline failure. The WhenReady callbacks had their single call with the failure and do
    // not hear of the late success.
    EXPECT_EQ(initialized, 2);
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(late.size(), 1u);
    EXPECT_TRUE(bridge.Ready());
    EXPECT_EQ(bridge.InitializationResult(), kOk);

    // Started for good: the handler is gone and held callbacks ran once.
    ReachabilitySeam::Set(NetworkReachability::NotReachable);
    // Going offline and online again repeats the change that caused the late start; starts staying
    // at 1 shows that it happens once.
    ReachabilitySeam::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(bridge.starts, 1);
    EXPECT_EQ(initialized, 2);
    bridge.WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(initialized, 3);
}

TEST_F(SDKBridgeTest, AnOnlineStartReportsWithoutDurationAndOnlyTheFirstReportCounts) {
    auto& bridge = CloudBridge::Instance();
    std::vector<InitializationResult> ready;
    bridge.WhenReady([&](InitializationResult r) { ready.push_back(r); });
    bridge.Initialize();
    bridge.Initialize();
    bridge.pending(kOk);
    // This report contradicts the first one and is dropped: ready keeps its single Initialized
    // entry and no further completion line is logged.
    bridge.pending(kFailed);
    EXPECT_EQ(ready, std::vector<InitializationResult>{kOk});
    EXPECT_FALSE(bridge.LateInitialized());
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "I Initializing...",
                           "E Already initializing!",
                           "I Initialization complete with result: Initialized",
                       }));
}

// The two ways an SDK can fail, by reporting the failure or by throwing; name labels the failing
// case in the output.
struct FailureCase {
    const char* name;
    bool throws;
};

TEST_F(SDKBridgeTest, AFailureOfTheSdkItselfIsFinalAndKeepsHeldCallbacks) {
    for (const FailureCase& c : {FailureCase{"reported", false}, FailureCase{"thrown", true}}) {
        // Each case needs a fresh bridge, since a finished start refuses another one and starts
        // must count from 0.
        Relaunch();
        logs.Clear();
        auto& bridge = CloudBridge::Instance();
        bridge.autoResult = kFailed;
        bridge.throws = c.throws;
        int initialized = 0;
        bridge.WhenInitialized([&] { ++initialized; });
        // An exception from the SDK has to be turned into a failed result inside Initialize;
        // callers see no throw in either case.
        EXPECT_NO_THROW(bridge.Initialize()) << c.name;
        // Not an offline failure: a network change starts nothing.
        ReachabilitySeam::Set(NetworkReachability::NotReachable);
        ReachabilitySeam::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_EQ(bridge.starts, 1) << c.name;
        EXPECT_EQ(initialized, 0) << c.name;
        EXPECT_FALSE(bridge.Ready()) << c.name;
        EXPECT_EQ(Lines().back(), "I Initialization complete with result: FailedToInitialize")
            << c.name;
        // Comparing with c.throws checks both directions: the exception text is logged when the
        // SDK throws and absent when it merely reports a failure.
        EXPECT_EQ(logs.Contains("InvalidOperationException: sdk missing"), c.throws) << c.name;
    }
}

}  // namespace sdk_bridge_test
