// The store-review stand-in: its two steps answer after their latency, as the
// device profile says, with the store SDK's error codes.
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Timing.h"
#include "platform/review/StoreReview.h"
#include "support/EngineTest.h"

namespace {

using platform::ReviewErrorCode;
using platform::StoreReview;

// Drives the two-step review flow on stepped time: a coroutine requests the flow information,
// passes it to the launch step, and appends each step's error code to a vector owned by the test.
// A failed request ends the coroutine early, so the number of codes shows how far the flow got. A
// device profile is set before the launch, then the routine starts, time is stepped past the
// latencies and the codes are compared.
class StoreReviewTest : public testing_support::EngineTest {
protected:
    /// Runs the whole flow as a routine; the codes of both steps land in `codes`.
    static engine::Routine Flow(std::vector<ReviewErrorCode>* codes) {
        const auto info = co_await StoreReview::RequestReviewFlow();
        codes->push_back(info.error);
        if (info.error != ReviewErrorCode::NoError) co_return;
        codes->push_back(co_await StoreReview::LaunchReviewFlow(info.info));
    }

    // The routine writes through a raw pointer to this vector, so it must outlive a running flow;
    // as a local it could not.
    std::vector<ReviewErrorCode> codes;
};

TEST_F(StoreReviewTest, BothStepsAnswerAfterTheirLatencyAndTheDialogCounts) {
    Launch();
    engine::Timing::RunRoutine(Flow(&codes));
    StepSeconds(0.2);
    EXPECT_TRUE(codes.empty()) << "the request takes 0.3 s by default";
    // Now at 0.4 s: the 0.3 s request has answered, while the launch step is still pending, hence
    // one code.
    StepSeconds(0.2);
    EXPECT_EQ(codes, (std::vector<ReviewErrorCode>{ReviewErrorCode::NoError}));
    StepSeconds(1.1);
    EXPECT_EQ(codes,
              (std::vector<ReviewErrorCode>{ReviewErrorCode::NoError, ReviewErrorCode::NoError}));
    EXPECT_EQ(StoreReview::DialogsShown(), 1);
}

struct ErrorCase {
    const char* profile;
    std::vector<ReviewErrorCode> codes;
};

TEST_F(StoreReviewTest, TheProfileChoosesEachStepsErrorAndABadNameIsReported) {
    const ErrorCase cases[] = {
        {R"({"sdk": {"storeReview": {"requestError": "PlayStoreNotFound"}}})",
         {ReviewErrorCode::PlayStoreNotFound}},
        {R"({"sdk": {"storeReview": {"launchError": "ErrorLaunchingFlow"}}})",
         {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow}},
        {R"({"sdk": {"storeReview": {"launchError": "Nonsense"}}})",
         {ReviewErrorCode::NoError, ReviewErrorCode::NoError}},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        SetDeviceProfile(c.profile);
        if (first)
            Launch();
        else
            Relaunch();
        first = false;
        // The vector survives a relaunch, so without clearing it the previous case's codes would
        // precede these.
        codes.clear();
        engine::Timing::RunRoutine(Flow(&codes));
        StepSeconds(2);
        EXPECT_EQ(codes, c.codes);
    }
    // The bad name yields NoError in both steps, so only the log reveals it.
    EXPECT_TRUE(logs.Contains("is no review error code ('Nonsense')"));
}

TEST_F(StoreReviewTest, InformationTheServiceNeverHandedOutIsAnInvalidRequest) {
    Launch();
    auto task = StoreReview::LaunchReviewFlow(
        std::make_shared<const platform::ReviewInfo>(platform::ReviewInfo{42}));
    // No time is stepped here: the refusal is immediate, with no latency.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(StoreReview::LaunchReviewFlow(nullptr).Result(), ReviewErrorCode::InvalidRequest);
}

TEST_F(StoreReviewTest, AServiceThatNeverAnswersLeavesTheFlowWaiting) {
    SetDeviceProfile(R"({"sdk": {"storeReview": {"neverAnswer": true}}})");
    Launch();
    const auto waiting = engine::Timing::RunRoutine(Flow(&codes));
    StepSeconds(30);
    EXPECT_TRUE(codes.empty());
    engine::Timing::Kill(waiting);  // a caller gives up on an answer that never comes
}

}  // namespace
