#pragma once
// Stand-in of the store's in-app review service: two asynchronous steps, as
// the store SDK offers them. RequestReviewFlow asks for the review
// information; LaunchReviewFlow shows the review dialog with it and ends when
// the dialog is gone. Each step answers on a worker thread after its latency
// (engine real time), completing its task; awaiting a task resumes on the
// main thread. The game never learns whether a review was written: a flow
// that ends without error is all it sees. The device profile decides the
// answers; a request whose answer is "never" stays pending:
//   "sdk": {"storeReview": {"requestLatency": 0.3, "launchLatency": 1.0,
//           "requestError": "NoError", "launchError": "NoError",
//           "neverAnswer": false}}
// Error codes are the store SDK's names (see ReviewErrorCode). Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Task.h"
#include "platform/core/AnswerSettings.h"

namespace platform {

enum class ReviewErrorCode : std::int32_t {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    PlayStoreNotFound = 3,
    InvalidRequest = 4,
};

constexpr auto EnumNames(ReviewErrorCode) {
    using C = ReviewErrorCode;
    using E = engine::EnumEntry<C>;
    return std::array{E{C::NoError, "NoError"}, E{C::ErrorRequestingFlow, "ErrorRequestingFlow"},
                      E{C::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
                      E{C::PlayStoreNotFound, "PlayStoreNotFound"},
                      E{C::InvalidRequest, "InvalidRequest"}};
}

/// What the first step hands to the second; opaque to the game.
struct ReviewInfo {
    std::int64_t token = 0;
};

/// The first step's answer: information, or an error code and no information.
struct ReviewInfoResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::shared_ptr<const ReviewInfo> info;
};

class StoreReview {
public:
    struct Settings {
        AnswerSettings request{.delaySeconds = 0.3};
        AnswerSettings launch{.delaySeconds = 1.0};  // its neverAnswers is the request's
        ReviewErrorCode requestError = ReviewErrorCode::NoError;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
    };

    /// The profile's settings, read once per launch.
    [[nodiscard]] static const Settings& Device();

    /// Asks for the review information.
    [[nodiscard]] static engine::Task<ReviewInfoResult> RequestReviewFlow();
    /// Shows the review dialog. Information that this service did not hand
    /// out (or none) ends at once with InvalidRequest, as the store does.
    [[nodiscard]] static engine::Task<ReviewErrorCode> LaunchReviewFlow(
        const std::shared_ptr<const ReviewInfo>& info);

    /// Flows launched and ended without error this launch (the dialogs shown).
    [[nodiscard]] static int DialogsShown();
    /// Requests made this launch, either step.
    [[nodiscard]] static int Requests();
};

}  // namespace platform
