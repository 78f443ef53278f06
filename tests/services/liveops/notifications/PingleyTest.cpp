// The notifications module and the default notifications against the
// device's notification-service stand-in: permission and its request, the
// channel, scheduling inside the allowed hours, the stored list, the five
// default notifications on pause and resume, and a tapped notification
// reaching every analytics back-end once.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "foundation/runtime/PauseStateManager.h"
#include "platform/notifications/DeviceNotifications.h"
#include "services/ServicesTest.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/notifications/Pingley.h"
#include "services/liveops/notifications/SampleNotifications.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "support/Outbox.h"

namespace services_test {
namespace {

using namespace QuorvaleGames::PingleyModule;
using engine::DateTime;
using platform::DeviceNotifications;
using QuorvaleGames::CountwiseModule::AnalyticsEvent;
using QuorvaleGames::CountwiseModule::Countwise;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::Rigwright::PauseStateManager;
using QuorvaleGames::SkyvaneModule::Skyvane;
using testing_support::OutboxEvents;

// Apart from the pure date table, the tests launch a device at a fixed wall-clock time, start
// consent, Skyvane and Pingley in that order, and then schedule by hand or flip the shared pause
// state. Results are read from two sides: Pingley's own stored list, which is kept across a
// relaunch, and DeviceNotifications, which shows what the device was really given. A test that
// needs a permission state or a launch intent puts it in the device profile before the launch.
class PingleyTest : public ServicesTest {
protected:
    /// Launches with the device wall clock at `localTime` (UTC offset 0).
    void LaunchAt(const std::string& localTime, const std::string& notifications = "{}") {
        // The notifications argument is pasted in as raw JSON, so it has to be a complete object,
        // while localTime is put inside quotes. With the default the profile reads
        // {"wallClockUtc": "...", "sdk": {"notifications": {}}}.
        SetDeviceProfile(R"({"wallClockUtc": ")" + localTime + R"(", "sdk": {"notifications": )" +
                         notifications + "}}");
        LaunchServices(true);
    }
    // Starts the modules in dependency order and then runs 1.5 seconds of steps, so callers can
    // read the answer at once. The answer points to an optional: if the start had not finished it
    // would be empty, and comparing it with a result would fail the check instead of reading a
    // missing value.
    Answer StartPingley() {
        StartConsentAndWait();
        Start<Skyvane>();
        auto answer = Start<Pingley>();
        StepSeconds(1.5);  // remote settings wait for the providers' steps
        return answer;
    }
    // Fills in only what the scheduling checks look at; every other field of the notification
    // keeps its default.
    static Notification At(int id, const DateTime& date) {
        Notification n;
        n.Id = id;
        n.Title = "t";
        n.DeliveryDate = date;
        return n;
    }
    // Formats a date through engine::Value, so that expected log lines are built with the engine's
    // own date text and not with a format written out by hand.
    static std::string Text(const DateTime& date) { return engine::Value(date).ToString(); }
    // Sets the shared pause value directly, which stands for the app going to the background
    // (true) or coming back (false).
    static void Pause(bool paused) { PauseStateManager::Paused().SetValue(paused); }
};

// The table covers both ways to an answer: a permission that is already settled, and one that is
// still open, where the profile's requestAnswer decides the result. Both NotRequested and
// RequestPending take the second way.
TEST_F(PingleyTest, PermissionRequestStartsOnlyWhenThePlayerAllows) {
    struct Case {
        const char* device;
        InitializationResult result;
    };
    const std::vector<Case> cases = {
        {R"({"permission": "Allowed"})", InitializationResult::Initialized},
        {R"({"permission": "NotRequested", "requestAnswer": "Allowed"})",
         InitializationResult::Initialized},
        {R"({"permission": "NotRequested", "requestAnswer": "Denied"})",
         InitializationResult::FailedToInitialize},
        {R"({"permission": "RequestPending", "requestAnswer": "DeniedDontAskAgain"})",
         InitializationResult::FailedToInitialize},
        {R"({"permission": "NotificationsBlockedForApp"})",
         InitializationResult::FailedToInitialize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        LaunchAt("2026-12-23T10:00:00Z", c.device);
        // The start result itself reports the permission: a refusal or a block fails the module's
        // start.
        EXPECT_EQ(*StartPingley(), c.result);
        // Nothing is scheduled for a device that will not show it.
        Pingley::ScheduleNotification(At(1, DateTime(2026, 12, 23, 12, 0, 0)), true);
        // The delivery time is noon, two hours after launch and inside the allowed hours, so
        // permission is the only thing that can turn the count from 1 to 0. No pause has happened
        // yet, so no default notification is counted either.
        EXPECT_EQ(DeviceNotifications::ScheduledNotifications().size(),
                  c.result == InitializationResult::Initialized ? 1u : 0u);
        // Ends this launch so that the next case starts from its own device profile.
        Quit();
    }
    // Read after the last Quit, so this relies on log lines from the earlier launches still being
    // there.
    EXPECT_TRUE(Has("Pingley", "PermissionRequest: Denied"));
}

// Follows one list through range checks, a duplicate id, an override, a relaunch and a cancel. The
// steps build on each other, so each expected size depends on the calls before it.
TEST_F(PingleyTest, SchedulingKeepsToTheAllowedHoursAndTheStoredList) {
    LaunchAt("2026-12-23T10:00:00Z");
    ASSERT_EQ(*StartPingley(), InitializationResult::Initialized);
    // The size is asserted, not just expected, because the next two lines index element 0.
    ASSERT_EQ(DeviceNotifications::Channels().size(), 1u);
    EXPECT_EQ(DeviceNotifications::Channels()[0].id, "com.quorvalegames.scopeline_notifications");
    EXPECT_EQ(DeviceNotifications::Channels()[0].name, "Scopeline Notification Channel");

    // The end of the range is inclusive: 22:00 is kept, 22:01 is one minute too late and 06:59 is
    // too early. Of the three calls only the first leaves an entry, which gives the size of 1
    // below.
    Pingley::ScheduleNotification(At(1, DateTime(2026, 12, 24, 22, 0, 0)), false);
    Pingley::ScheduleNotification(At(2, DateTime(2026, 12, 24, 22, 1, 0)), false);
    Pingley::ScheduleNotification(At(3, DateTime(2026, 12, 24, 6, 59, 0)), false);
    EXPECT_TRUE(Has("Pingley", "Notification 2 won't be scheduled due to invalid delivery date: " +
                                   Text(DateTime(2026, 12, 24, 22, 1, 0))));
    EXPECT_EQ(Pingley::ScheduledNotifications().size(), 1u);

    // Without the override flag an id that is already listed is simply added again, giving two
    // entries with id 1. The next call passes true and replaces both of them, so the size goes 1,
    // 2, 1 and the 9:30 date is the one left.
    Pingley::ScheduleNotification(At(1, DateTime(2026, 12, 24, 9, 0, 0)), false);
    EXPECT_EQ(Pingley::ScheduledNotifications().size(), 2u);  // a duplicate without override
    Pingley::ScheduleNotification(At(1, DateTime(2026, 12, 24, 9, 30, 0)), true);
    ASSERT_EQ(Pingley::ScheduledNotifications().size(), 1u);
    EXPECT_EQ(Pingley::ScheduledNotifications()[0].DeliveryDate, DateTime(2026, 12, 24, 9, 30, 0));
    // A notification with a default-constructed date passes validation; the hours check does not
    // reject it.
    EXPECT_TRUE(Pingley::ValidateNotification(At(1, {})));

    // The list is read before StartPingley runs again, so it has to come from the store without a
    // started module.
    Relaunch();  // the list survives in its store
    ASSERT_EQ(Pingley::ScheduledNotifications().size(), 1u);
    EXPECT_EQ(Pingley::ScheduledNotifications()[0].DeliveryDate, DateTime(2026, 12, 24, 9, 30, 0));
    StartPingley();
    Pingley::CancelAllScheduledNotifications();
    EXPECT_TRUE(Pingley::ScheduledNotifications().empty());
    EXPECT_TRUE(Has("Pingley", "All notifications are canceled."));
}

// Walks through a first session's pause, the resume and a later session's pause. The pause does
// the scheduling and the resume clears it, so no default notification is pending while the player
// is in the app.
TEST_F(PingleyTest, DefaultNotificationsFollowThePauseWithTheirEveningWindows) {
    // Wednesday 23 December 2026, 15:00.
    LaunchAt("2026-12-23T15:00:00Z");
    StartPingley();
    Pause(true);
    const auto& scheduled = DeviceNotifications::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 5u);  // first session: A, B, D, then C, E
    std::vector<int> ids;
    for (const auto& s : scheduled) ids.push_back(s.id);
    // The device keeps the order of the scheduling calls, not the order of delivery: C fires on 25
    // December but comes after D, which fires on the 30th. The indexes below follow this order, so
    // index 2 is D and index 3 is C.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 3, 5}));
    // A: two hours after the pause (the consent flow's few seconds after 15:00).
    EXPECT_NEAR(
        (scheduled[0].notification.fireTime - DateTime(2026, 12, 23, 17, 0, 0)).TotalSeconds(), 0,
        5);
    // B, C and D use the pause's time of day moved into a window. A pause at 15:00 is earlier than
    // each window, so each takes its window's start: B one day later at 19:00, D seven days later
    // at 19:00, and C two days later at 16:30.
    EXPECT_EQ(scheduled[1].notification.fireTime, DateTime(2026, 12, 24, 19, 0, 0));   // B
    EXPECT_EQ(scheduled[2].notification.fireTime, DateTime(2026, 12, 30, 19, 0, 0));   // D
    EXPECT_EQ(scheduled[3].notification.fireTime, DateTime(2026, 12, 25, 16, 30, 0));  // C
    EXPECT_EQ(scheduled[4].notification.fireTime, DateTime(2026, 12, 30, 19, 0, 0));   // E
    EXPECT_EQ(scheduled[4].notification.repeatInterval, engine::TimeSpan::FromDays(7));
    EXPECT_EQ(scheduled[0].notification.smallIcon, "icon_0");
    // The intent data carries an analytics event as JSON, in the same Name and Parameters form
    // that the tapped-notification test feeds back in. Index 3 is C, hence the id 3.
    const auto payload = nlohmann::json::parse(scheduled[3].notification.intentData);
    EXPECT_EQ(payload["Name"], "notification_opened");
    EXPECT_EQ(payload["Parameters"]["notification_id"], 3);
    EXPECT_TRUE(logs.Contains("E: " + Text(DateTime(2026, 12, 30, 19, 0, 0))));

    Pause(false);
    EXPECT_TRUE(DeviceNotifications::ScheduledNotifications().empty());  // E too

    // A later session schedules only C and E.
    Relaunch();
    // A, B and D belong to the first session only, so the count drops from 5 to 2.
    StartPingley();
    Pause(true);
    EXPECT_EQ(DeviceNotifications::ScheduledNotifications().size(), 2u);
}

// The date rules are static functions of the given time, so the table needs no launch and no
// device clock.
TEST_F(PingleyTest, DefaultNotificationDatesByDayAndHour) {
    struct Case {
        DateTime now;
        DateTime b, c, e;
    };
    const std::vector<Case> cases = {
        // Wednesday 10:00: E on the Wednesday a week later at 19:00.
        {DateTime(2026, 12, 23, 10, 0, 0), DateTime(2026, 12, 24, 19, 0, 0),
         DateTime(2026, 12, 25, 16, 30, 0), DateTime(2026, 12, 30, 19, 0, 0)},
        // Wednesday 23:30: B and C pulled back to the window's end.
        {DateTime(2026, 12, 23, 23, 30, 0), DateTime(2026, 12, 24, 21, 0, 0),
         DateTime(2026, 12, 25, 18, 0, 0), DateTime(2026, 12, 30, 21, 0, 0)},
        // Saturday 20:00: E on the Tuesday ten days later at 20:00.
        {DateTime(2026, 12, 26, 20, 0, 0), DateTime(2026, 12, 27, 20, 0, 0),
         DateTime(2026, 12, 28, 18, 0, 0), DateTime(2027, 1, 5, 20, 0, 0)},
    };
    // Traced for Saturday 26 December at 20:00: B is the next day and 20:00 lies between 19:00 and
    // 21:00, so it stays; C is two days later and is capped at 18:00; E is ten days later, which
    // crosses into 5 January and keeps 20:00.
    for (const auto& c : cases) {
        EXPECT_EQ(SampleNotifications::DateOfB(c.now), c.b) << Text(c.now);
        EXPECT_EQ(SampleNotifications::DateOfC(c.now), c.c) << Text(c.now);
        EXPECT_EQ(SampleNotifications::DateOfE(c.now), c.e) << Text(c.now);
    }
}

TEST_F(PingleyTest, TappedNotificationReachesEachBackEndOncePerIntent) {
    const std::string payload =
        R"({"Name": "notification_opened", "Parameters": {"notification_id": 3}})";
    // The payload is itself JSON text. Calling dump() on it quotes and escapes it, so it lands in
    // the profile as a string value and not as a nested object.
    LaunchAt("2026-12-23T10:00:00Z",
             R"({"lastIntent": {"id": 3, "payload": )" + nlohmann::json(payload).dump() + "}}");
    // Maps the event name to the name used for the adjust outbox. The mapping is set before
    // Countwise starts; firebase and engine receive the original name.
    countwiseConfig->events = {
        {"notification_opened", AnalyticsEvent("notification_opened", "adj_open", false, 0)}};
    std::vector<int> clicked;
    // Subscribed before Pingley starts, so that a click reported during the start is counted too.
    Pingley::NotificationClicked() +=
        [&](std::int32_t id, const std::string&) { clicked.push_back(id); };
    StartPingley();
    Start<Countwise>();
    StepSeconds(0.5);
    // Two pauses and two resumes offer the same intent again, yet the click list and each outbox
    // must still hold a single entry.
    for (bool paused : {true, false, true, false}) Pause(paused);  // the device repeats the intent
    StepSeconds(0.5);
    EXPECT_EQ(clicked, (std::vector<int>{3}));
    EXPECT_EQ(OutboxEvents("firebase"), (std::vector<std::string>{"notification_opened"}));
    EXPECT_EQ(OutboxEvents("engine"), (std::vector<std::string>{"notification_opened"}));
    EXPECT_EQ(OutboxEvents("adjust"), (std::vector<std::string>{"adj_open"}));
    EXPECT_EQ(testing_support::Outbox("firebase")[0]["params"]["notification_id"], 3);

    // A new tap is a new intent.
    DeviceNotifications::Tap(4, R"({"Name": "unmapped", "Parameters": {}})");
    // The new tap is picked up on a pause change. The loop above ended with false, so setting true
    // here really is a change.
    Pause(true);
    EXPECT_EQ(clicked, (std::vector<int>{3, 4}));
    // The event name has no entry in the configured events, so it is logged and the adjust outbox
    // stays at one event, although the click itself was still reported.
    EXPECT_TRUE(Has("Pingley", "unmapped doesn't exist in CountwiseEvents."));
    EXPECT_EQ(OutboxEvents("adjust").size(), 1u);
}

}  // namespace
}  // namespace services_test
