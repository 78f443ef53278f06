#include "app/lib/HeadlessPlayer.h"

#include <memory>

#include "app/lib/HeadlessFighter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "services/liveops/consent/ConsentPromptViews.h"

namespace app {

void HeadlessPlayer::Install(engine::Engine& engine) {
    HeadlessFighter::Install(engine);
    // When the prompt was first seen; negative while none is up.
    auto seenAt = std::make_shared<double>(-1);
    engine.AddSystem(engine::SystemPhase::Input, [seenAt] {
        using QuorvaleGames::DataUsageConsent::DetailedConsentView;
        auto prompt = engine::FindObjectOfType<DetailedConsentView>();
        if (!prompt || !prompt->okButton) {
            *seenAt = -1;
            return;
        }
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        if (*seenAt < 0) *seenAt = now;
        if (now - *seenAt < ReadingSeconds) return;
        engine::LogInfo("Headless player: pressing OK on the consent prompt");
        prompt->okButton->Press();
        *seenAt = -1;
    });
}

}  // namespace app
