// The stand-ins' records of the calls they were handed stay bounded however
// long a run lasts: each keeps the newest calls, in order, so the tests that
// read them back still see what they asked for.
#include "platform/core/RecentCalls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/actioncam/ActionCamera.h"
#include "platform/ads/MediationSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/haptics/AndroidVibrator.h"
#include "support/EngineTest.h"

namespace {

using platform::RecentCalls;

struct Record {
    const char* name;
    std::function<void(int call)> add;        // hands the stand-in call number `call`
    std::function<std::vector<int>()> calls;  // the numbers of the calls it holds, in order
};

std::vector<Record> Records() {
    using namespace platform;
    // Both lambdas capture this pointer by value, so they work on the same preset and keep it
    // alive after the function returns.
    auto preset = std::make_shared<ActionCameraPreset>();
    return {
        {"haptics", [](int call) { AndroidVibrator::VibrateLegacy(call); },
         [] {
             std::vector<int> held;
             for (const auto& c : AndroidVibrator::Calls())
                 held.push_back(static_cast<int>(c.args.at(0)));
             return held;
         }},
        {"attribution's opened links",
         [](int call) { AttributionSdk::AppWillOpenUrl(std::to_string(call)); },
         [] {
             std::vector<int> held;
             for (const auto& url : AttributionSdk::OpenedUrls()) held.push_back(std::stoi(url));
             return held;
         }},
        {"mediation's shows",
         [](int call) {
             MediationSdk::ShowFullScreen(FullScreenKind::Interstitial, "unit",
                                          std::to_string(call), "");
         },
         [] {
             std::vector<int> held;
             for (const auto& show : MediationSdk::Shows())
                 held.push_back(std::stoi(show.placement));
             return held;
         }},
        {"action camera preset",
         [preset](int call) {
             // Set before the notice, which takes the distance as it stands at that moment.
             preset->baseDistance = static_cast<float>(call);
             preset->OnDestroy();
         },
         [preset] {
             std::vector<int> held;
             for (const auto& n : preset->notices())
                 held.push_back(static_cast<int>(n.baseDistance));
             return held;
         }},
    };
}

class RecentCallsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
        });
    }
};

TEST_F(RecentCallsTest, EachStandInKeepsOnlyItsNewestCallsInOrder) {
    constexpr int kHeldAtMost = static_cast<int>(RecentCalls<int>::Capacity);
    // For a capacity of 64 this makes 647 calls: many times what may be held, and not a round
    // multiple of it.
    constexpr int kCalls = 10 * kHeldAtMost + 7;
    for (const auto& record : Records()) {
        SCOPED_TRACE(record.name);
        for (int call = 0; call < 5; ++call) record.add(call);
        EXPECT_EQ(record.calls(), (std::vector<int>{0, 1, 2, 3, 4})) << "a short run keeps all";
        // Carries on from 5, so the numbers run without a gap across both loops.
        for (int call = 5; call < kCalls; ++call) record.add(call);
        const auto held = record.calls();
        ASSERT_LE(held.size(), static_cast<std::size_t>(kHeldAtMost));
        // Anything from half the capacity to all of it passes, which leaves a record free to drop
        // old calls in batches.
        ASSERT_GE(held.size(), static_cast<std::size_t>(kHeldAtMost / 2));
        // With 40 held of 647 calls, the first must be 647 - 40 = 607 and the last 646; a gap, a
        // swap or a stale call fails at its index.
        for (std::size_t i = 0; i < held.size(); ++i)
            ASSERT_EQ(held[i], kCalls - static_cast<int>(held.size() - i)) << "at " << i;
    }
}

}  // namespace
