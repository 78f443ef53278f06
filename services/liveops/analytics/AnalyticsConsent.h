#pragma once
// What the stored consent lets the analytics back-ends do. Sending needs an
// answer: a stored Yes, or no stored answer once the consent manager has
// started successfully (no consent was asked of this player); a stored No
// sends nothing. Ad personalisation needs a stored Yes. Main thread only.

namespace QuorvaleGames::CountwiseModule {

class AnalyticsConsent {
public:
    [[nodiscard]] static bool AllowsSending();
    [[nodiscard]] static bool AllowsAdPersonalization();
};

}  // namespace QuorvaleGames::CountwiseModule
