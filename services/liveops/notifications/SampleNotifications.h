#pragma once
// The game's five default notifications, A to E, with remotely configurable
// texts. Scheduled each time the app is paused and cancelled each time it
// resumes, so they only reach a player who has left the game: A, B and D in
// the first session on the device, C and E in every session. Their times are
// fixed offsets from the pause, pulled into an evening window of the target
// day; E repeats weekly. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/DateTime.h"
#include "engine/core/LoadHooks.h"
#include "services/liveops/notifications/Notification.h"

namespace QuorvaleGames::PingleyModule {

struct RemoteNotification {
    std::int32_t id = 0;
    std::string title;
    std::string body;
    void Describe(engine::Describer& d);
};

struct RemoteDayOfWeekNotification : RemoteNotification {
    int dayOfWeek = 0;  ///< Sunday 0 to Saturday 6; the schedule does not consult it
    void Describe(engine::Describer& d);
};

class SampleNotifications : public engine::Asset {
public:
    static constexpr const char* Path = "Data/SampleNotifications";
    static constexpr const char* FirstSessionKey = "FirstSession";

    void Describe(engine::Describer& d) override;

    /// Before the first scene: loads the asset, registers it with remote
    /// settings and, once remote settings and notifications have answered,
    /// follows the pause state.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void OnLoad();
    /// The pause-state callback: schedules on pause, cancels on resume.
    static void OnPause(bool init, bool paused);

    /// The delivery dates of a pause at `now` (local): each clamped into its window.
    [[nodiscard]] static engine::DateTime DateOfB(const engine::DateTime& now);
    [[nodiscard]] static engine::DateTime DateOfC(const engine::DateTime& now);
    [[nodiscard]] static engine::DateTime DateOfD(const engine::DateTime& now);
    [[nodiscard]] static engine::DateTime DateOfE(const engine::DateTime& now);

    RemoteNotification NotificationA{1, "Your squad is waiting", "Get back in the scope!"};
    RemoteNotification NotificationB{2, "New targets spotted", "Your next mission is ready."};
    RemoteNotification NotificationC{3, "Daily briefing", "Fresh missions are waiting for you."};
    RemoteNotification NotificationD{4, "We miss you, sniper", "Come back for a new challenge."};
    RemoteDayOfWeekNotification NotificationE{{5, "Weekend operation", "A new week of missions."},
                                              3};

private:
    static void Schedule(char letter, const RemoteNotification& record,
                         const engine::DateTime& date, std::optional<engine::TimeSpan> delay,
                         std::optional<engine::TimeSpan> repeat);
};

}  // namespace QuorvaleGames::PingleyModule
