/*
 * Schedules the default notifications when the app is paused and withdraws them when it resumes.
 * OnLoad prepares the texts, waits for remote settings and then for the notifications module, and
 * only then follows the pause state. From there OnPause does the work, taking each date from a
 * DateOf method and passing it through Schedule to Pingley. The loaded texts and the first-session
 * flag are shared between these steps through one static record.
 */
#include "services/liveops/notifications/SampleNotifications.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "foundation/runtime/PauseStateManager.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::PingleyModule {
namespace {

// `firstSession` is kept in memory because the stored flag is cleared early in the first session,
// while later pauses of the same session still need the answer.
struct Statics {
    std::shared_ptr<SampleNotifications> asset;
    bool firstSession = false;
};

Statics& TheStatics() {
    return engine::ResetOnce::Static<Statics>();
}

using engine::DateTime;
using engine::TimeSpan;

// Expects `earliest` to be no later than `latest`; both bounds are allowed results.
DateTime Clamp(const DateTime& base, const DateTime& earliest, const DateTime& latest) {
    if (base < earliest) return earliest;
    if (base > latest) return latest;
    return base;
}

/// A window of `days` after today's midnight, from `fromHours` to `toHours`.
DateTime InWindow(const DateTime& now, TimeSpan offset, double days, double fromHours,
                  double toHours) {
    // Hours count from today's midnight and may pass 24 to reach later days. The callers choose an
    // offset that lands on the same day as the window, so clamping moves the time of day and not
    // the date.
    const auto today = now.Date();
    return Clamp(now + offset, today.AddDays(days).AddHours(fromHours),
                 today.AddDays(days).AddHours(toHours));
}

}  // namespace

void RemoteNotification::Describe(engine::Describer& d) {
    d.Field("id", id);
    d.Field("title", title);
    d.Field("body", body);
}

void RemoteDayOfWeekNotification::Describe(engine::Describer& d) {
    RemoteNotification::Describe(d);
    d.Field("dayOfWeek", dayOfWeek);
}

void SampleNotifications::Describe(engine::Describer& d) {
    // Each notification is one remote JSON value, so its id, title and body arrive together.
    d.Field("NotificationA", NotificationA,
            SkyvaneModule::RemoteSetting("notificationA", true, SkyvaneModule::Parser::JSON));
    d.Field("NotificationB", NotificationB,
            SkyvaneModule::RemoteSetting("notificationB", true, SkyvaneModule::Parser::JSON));
    d.Field("NotificationC", NotificationC,
            SkyvaneModule::RemoteSetting("notificationC", true, SkyvaneModule::Parser::JSON));
    d.Field("NotificationD", NotificationD,
            SkyvaneModule::RemoteSetting("notificationD", true, SkyvaneModule::Parser::JSON));
    d.Field("NotificationE", NotificationE,
            SkyvaneModule::RemoteSetting("notificationE", true, SkyvaneModule::Parser::JSON));
}

void SampleNotifications::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "SampleNotifications", [] { OnLoad(); });
}

void SampleNotifications::OnLoad() {
    auto& s = TheStatics();
    s.asset = engine::Resources::Load<SampleNotifications>(Path);
    if (!s.asset) {
        engine::LogWarning("No packaged " + std::string(Path) + "; using the built-in texts.");
        s.asset = std::make_shared<SampleNotifications>();
    }
    SkyvaneModule::Skyvane::RegisterConfig(s.asset);
    // Both waits ignore the result, so the subscription is made even after a failed start; OnPause
    // therefore checks Ready() itself.
    SkyvaneModule::Skyvane::Instance().WhenReady([](Rigwright::InitializationResult) {
        Pingley::Instance().WhenReady([](Rigwright::InitializationResult) {
            Rigwright::PauseStateManager::Paused().Subscribe(&SampleNotifications::OnPause);
            // A missing key reads as 1, which marks the first session on this device. Writing 0 at
            // once makes the next launch an ordinary one, even if this session ends abruptly.
            if (engine::Preferences::GetInt(FirstSessionKey, 1) == 1) {
                engine::Preferences::SetInt(FirstSessionKey, 0);
                TheStatics().firstSession = true;
            }
        });
    });
}

DateTime SampleNotifications::DateOfB(const DateTime& now) {
    // 43 and 45 hours from midnight are 19:00 and 21:00 tomorrow. A pause at 10:00 gives tomorrow
    // 19:00, one at 20:15 keeps 20:15, and one at 23:00 gives 21:00.
    return InWindow(now, TimeSpan::FromHours(24), 0, 43, 45);
}

DateTime SampleNotifications::DateOfC(const DateTime& now) {
    // 64.5 hours is two days and 16.5 hours, so the window runs from 16:30 to 18:00 on the day
    // after tomorrow.
    return InWindow(now, TimeSpan::FromHours(48), 0, 64.5, 66);
}

DateTime SampleNotifications::DateOfD(const DateTime& now) {
    // A pause at noon gives 19:00 on the same weekday next week.
    return InWindow(now, TimeSpan::FromDays(7), 7, 19, 21);
}

DateTime SampleNotifications::DateOfE(const DateTime& now) {
    const int w = static_cast<int>(now.DayOfWeek());
    const int days = (w >= 3 ? w - 3 : 10 - w) + 7;
    return InWindow(now, TimeSpan::FromDays(days), days, 19, 21);
}

void SampleNotifications::Schedule(char letter, const RemoteNotification& record,
                                   const DateTime& date, std::optional<TimeSpan> delay,
                                   std::optional<TimeSpan> repeat) {
    Notification n;
    n.Id = record.id;
    n.Title = record.title;
    n.Body = record.body;
    n.SmallIcon = "icon_0";
    n.LargeIcon = "icon_1";
    n.ExtraData = Notification::NotificationEventData{
        "notification_opened",
        {{"notification_id",
          record.id}}}.ToJsonText();
    n.SetDeliveryDate(date);
    n.SetDeliveryDelay(delay);
    n.SetRepeatInterval(repeat);
    // The override keeps repeated pauses from piling up copies. It also means the records need
    // different ids, since a later one would cancel an earlier one with the same id.
    Pingley::ScheduleNotification(n, true);
    const auto shown = delay ? engine::Time::Now() + *delay : date;
    engine::LogInfo(std::string(1, letter) + ": " + engine::Value(shown).ToString());
}

void SampleNotifications::OnPause(bool init, bool paused) {
    if (init || !Pingley::Instance().Ready()) return;
    const auto& s = TheStatics();
    if (!s.asset) return;
    const auto& a = *s.asset;
    if (paused) {
        const auto now = engine::Time::Now();
        if (s.firstSession) {
            // The delay, not the date, decides when A fires, and no window is applied to it. The
            // module's hour check can therefore refuse it: with the default bounds, a pause at
            // 21:00 would mean 23:00.
            Schedule('A', a.NotificationA, now, TimeSpan::FromHours(2), std::nullopt);
            Schedule('B', a.NotificationB, DateOfB(now), std::nullopt, std::nullopt);
            Schedule('D', a.NotificationD, DateOfD(now), std::nullopt, std::nullopt);
        }
        Schedule('C', a.NotificationC, DateOfC(now), std::nullopt, std::nullopt);
        Schedule('E', a.NotificationE, DateOfE(now), std::nullopt, TimeSpan::FromDays(7));
        return;
    }
    // Mirrors the pause branch: A, B and D are scheduled only in the first session, so only that
    // session withdraws them.
    if (s.firstSession)
        for (const auto* n : {&a.NotificationA, &a.NotificationB, &a.NotificationD})
            Pingley::CancelNotification(n->id);
    Pingley::CancelNotification(a.NotificationC.id);
    Pingley::CancelNotification(a.NotificationE.id);
}

}  // namespace QuorvaleGames::PingleyModule
