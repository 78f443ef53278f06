// Named loggers: exact entry texts and severities, per-logger and global
// levels, the packaged level table, the extension functions.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/Foundation.h"
#include "foundation/runtime/LogExtensions.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "support/EngineTest.h"

namespace logger_test {

using QuorvaleGames::Utilities::ILog;
using QuorvaleGames::Utilities::Logger;
using QuorvaleGames::Utilities::LogLevel;
using QuorvaleGames::Utilities::LogManager;
namespace Extensions = QuorvaleGames::Utilities::Extensions;
using engine::LogType;

// The bundle identifier a launch without a profile of its own reports. Expected texts are built
// from it because an entry's text ends with a newline and this value in brackets.
const std::string kId = "com.quorvalegames.scopeline";

// Ignores the hooks parameter, so these launches register the foundation types without the
// foundation hooks.
void RegisterFoundation(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
}

class LoggerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The "framework" test data carries the level table with Packrill, Silent and ByNumber.
        // Launching without it leaves the table empty, as the last test here relies on.
        Launch(RegisterFoundation, TestData("framework"));
        // Drops whatever the launch itself wrote, since many tests compare the entry count or
        // index from zero.
        logs.Clear();
    }
    // Copies the entries with exactly this tag in log order, so index 0 is the oldest entry of
    // that one logger even when other loggers wrote in between.
    [[nodiscard]] std::vector<engine::LogEntry> EntriesOf(const std::string& tag) const {
        std::vector<engine::LogEntry> out;
        for (const auto& e : logs.Entries())
            if (e.tag == tag) out.push_back(e);
        return out;
    }
};

// Empty on purpose of its use: only its type name matters, because the extension functions turn it
// into the logger name "LocalizedView", without the namespace.
class LocalizedView {};

struct EntryCase {
    const char* name;
    // A function rather than a message value, so each case can call its own overload, with text,
    // null, a number, an enum or format values.
    std::function<void(const Logger&)> write;
    LogType type;
    // The whole printed entry: tag, colon, blank, then the text. For Warn("w") on logger "Texts"
    // that is "Texts: w", a newline and the bracketed identifier.
    std::string printed;
};

TEST_F(LoggerTest, EntryTextsAndSeverities) {
    // Two differences are easy to miss in these strings. Format calls end with a blank after the
    // closing bracket while plain calls do not, and Fatal shares LogType::Error with Error, so
    // only the "[!] " mark tells the two apart.
    const std::vector<EntryCase> cases = {
        {"info plain", [](const Logger& l) { l.Info("3 items"); }, LogType::Log,
         "Texts: 3 items\n[" + kId + "]"},
        {"info format ends with a blank", [](const Logger& l) { l.InfoFormat("{0} items", 3); },
         LogType::Log, "Texts: 3 items\n[" + kId + "] "},
        {"debug", [](const Logger& l) { l.Debug("d"); }, LogType::Log, "Texts: d\n[" + kId + "]"},
        {"warn", [](const Logger& l) { l.Warn("w"); }, LogType::Warning, "Texts: w\n[" + kId + "]"},
        {"error has no mark", [](const Logger& l) { l.Error("e"); }, LogType::Error,
         "Texts: e\n[" + kId + "]"},
        {"fatal is marked", [](const Logger& l) { l.Fatal("f"); }, LogType::Error,
         "Texts: [!] f\n[" + kId + "]"},
        {"fatal format", [](const Logger& l) { l.FatalFormat("{0}/{1}", "a", 2.5); },
         LogType::Error, "Texts: [!] a/2.5\n[" + kId + "] "},
        {"null message", [](const Logger& l) { l.Info(nullptr); }, LogType::Log,
         "Texts: \n[" + kId + "]"},
        {"number message", [](const Logger& l) { l.Warn(0.1); }, LogType::Warning,
         "Texts: 0.1\n[" + kId + "]"},
        {"enum message", [](const Logger& l) { l.Info(LogLevel::Fatal); }, LogType::Log,
         "Texts: Fatal\n[" + kId + "]"},
        {"format without values", [](const Logger& l) { l.ErrorFormat("{{braces}}"); },
         LogType::Error, "Texts: {braces}\n[" + kId + "] "},
    };
    // "Texts" has no entry in the level table, so it gets the default Debug level and lets the
    // Debug case through as well.
    const Logger& logger = LogManager::GetLogger("Texts");
    for (const auto& c : cases) {
        logs.Clear();
        c.write(logger);
        const auto entries = logs.Entries();
        // An assertion that stops the test, because the next lines index entry 0 and would read
        // past an empty list.
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].type, c.type) << c.name;
        EXPECT_EQ(entries[0].Printed(), c.printed) << c.name;
    }
}

// A malformed format is written as it stands, followed by the format error.
TEST_F(LoggerTest, ABadFormatKeepsTheFormatAndNamesTheError) {
    // A single value makes index 0 the only valid one, which is what lets "{1}" fail below.
    const engine::Value one[] = {engine::Value(1)};
    // The brace is never closed, so the syntax error is reported even though the value list is
    // empty too.
    EXPECT_EQ(Logger::FormatString(LogLevel::Info, "{0", {}),
              "{0 (FormatException: Input string was not in a correct format.)\n[" + kId + "] ");
    // The mark goes in front of the raw format and the error text follows it, so a Fatal entry
    // stays recognisable when formatting fails.
    EXPECT_EQ(Logger::FormatString(LogLevel::Fatal, "{1} left", one),
              "[!] {1} left (FormatException: Index (zero based) must be greater than or equal to "
              "zero and less than the size of the argument list.)\n[" +
                  kId + "] ");
}

TEST_F(LoggerTest, MessageWithExceptionWritesTheEntryThenTheExceptionEntry) {
    // Only the raw pointer is kept, for comparing with the context that the entries hold weakly.
    const auto* marker = engine::GameObject::Create("Marker").get();
    // Each call adds two entries: this one fills indexes 0 and 1, the next one 2 and 3. Packrill
    // is configured at Warn, so both calls pass its level.
    LogManager::GetLogger("Packrill").Warn("bad save", engine::InvalidOperationException("boom"));
    LogManager::GetLogger("Packrill")
        .Error("with context", engine::KeyNotFoundException("gone"), marker);
    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
    EXPECT_EQ(entries[0].Printed(), "Packrill: bad save\n[" + kId + "]");
    EXPECT_EQ(entries[1].type, LogType::Exception);
    // The exception entry is the type name and message only, without the bracketed identifier that
    // ends the entry before it.
    EXPECT_EQ(entries[1].text, "InvalidOperationException: boom");
    EXPECT_EQ(entries[2].context.lock().get(), marker);
    EXPECT_EQ(entries[3].type, LogType::Exception);
    // The context object is attached to both entries of the pair, not just to the message.
    EXPECT_EQ(entries[3].context.lock().get(), marker);
}

TEST_F(LoggerTest, ConfiguredLevelsComeFromTheAssetInStoredOrderFirstEntryWinning) {
    const auto& loggers = LogManager::Loggers();
    std::vector<std::string> names;
    for (const auto& [name, logger] : loggers) names.push_back(name);
    // Comparing vectors checks the order as well. The expected order is not alphabetical, so a
    // container that sorts its names would fail here.
    EXPECT_EQ(names, (std::vector<std::string>{"Packrill", "Silent", "ByNumber"}));
    EXPECT_EQ(LogManager::GetLogger("Packrill").Level(), LogLevel::Warn);
    EXPECT_EQ(LogManager::GetLogger("ByNumber").Level(), LogLevel::Error);

    // Of the six calls on this logger, Debug, Info and InfoFormat are below Warn and vanish. Warn,
    // Error and Fatal remain, which gives the three entries counted below.
    const Logger& warnOnly = LogManager::GetLogger("Packrill");
    warnOnly.Debug("d");
    warnOnly.Info("i");
    warnOnly.InfoFormat("{0}", 1);
    warnOnly.Warn("w");
    warnOnly.Error("e");
    warnOnly.Fatal("f");
    // Silent refuses even Fatal, so neither of its calls adds to the count.
    const Logger& silent = LogManager::GetLogger("Silent");
    silent.Fatal("never");
    silent.FatalFormat("never {0}", 1);
    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "w\n[" + kId + "]");
    EXPECT_EQ(entries[1].text, "e\n[" + kId + "]");
    EXPECT_EQ(entries[2].text, "[!] f\n[" + kId + "]");
    EXPECT_FALSE(silent.IsFatalEnabled());
}

TEST_F(LoggerTest, AKnownNameKeepsItsFirstLevelFunction) {
    int firstCalls = 0, secondCalls = 0;
    Logger& first = LogManager::GetLogger("Countwise", [&] {
        ++firstCalls;
        return LogLevel::Error;
    });
    // The name is already known, so the existing logger comes back and the new level function is
    // dropped without being called.
    Logger& second = LogManager::GetLogger("Countwise", [&] {
        ++secondCalls;
        return LogLevel::Debug;
    });
    EXPECT_EQ(&first, &second);
    EXPECT_FALSE(second.IsInfoEnabled());
    EXPECT_TRUE(second.IsErrorEnabled());
    EXPECT_EQ(secondCalls, 0);
    // One call for each of the two Enabled checks above. Fetching the logger twice therefore did
    // not ask for the level.
    EXPECT_EQ(firstCalls, 2);
    // Asked again at every check, never cached.
    EXPECT_EQ(LogManager::GetLogger("Configured-free").Level(), LogLevel::Debug);
}

TEST_F(LoggerTest, GlobalLevelGatesEveryLoggerConfiguredOnesIncluded) {
    LogManager::SetGlobalLevel(LogLevel::Error);
    // Packrill's own level would allow this Warn; the stricter global level is what stops it.
    LogManager::GetLogger("Packrill").Warn("configured warn");
    LogManager::GetLogger("Free").Warn("free warn");
    LogManager::GetLogger("Free").Error("free error");
    // The count matches part of the text, so zero covers both "configured warn" and "free warn".
    EXPECT_EQ(logs.Count("warn"), 0);
    EXPECT_EQ(logs.Count("free error"), 1);

    LogManager::SetGlobalLevel(LogLevel::Off);
    LogManager::GetLogger("Free").Fatal("nothing");
    EXPECT_FALSE(logs.Contains("nothing"));
}

/// Counts how often it is boxed, to show a disabled call builds nothing.
struct CountingArgument {
    // A pointer, so copies of the argument made on the way still count into the same variable.
    int* boxed;
    // The conversion is implicit, so a format call can box this argument; the counter rises
    // exactly when that happens.
    operator engine::Value() const {
        ++*boxed;
        return engine::Value(1);
    }
};

TEST_F(LoggerTest, ADisabledLevelAsksTheLevelOnceAndBuildsNothing) {
    int levelCalls = 0, boxed = 0;
    // Built directly instead of through LogManager, with a level function that counts how often it
    // is asked.
    const Logger logger("Quiet", [&] {
        ++levelCalls;
        return LogLevel::Warn;
    });
    logger.Debug("x");
    EXPECT_EQ(levelCalls, 1);
    logger.InfoFormat("{0}", CountingArgument{&boxed});
    // The interface has its own format call, which must also check the level before it converts
    // arguments. With this call the level has been asked three times, once per log call.
    const ILog& asInterface = logger;
    asInterface.DebugFormat("{0}", CountingArgument{&boxed});
    EXPECT_EQ(levelCalls, 3);
    EXPECT_EQ(boxed, 0);
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(LoggerTest, AMalformedFormatIsWrittenAsItStandsWithoutThrowing) {
    EXPECT_NO_THROW(LogManager::GetLogger("Fmt").InfoFormat("{0} and {1", 1));
    EXPECT_NO_THROW(LogManager::GetLogger("Fmt").WarnFormat("{3}", 1));
    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // "starts with".
    EXPECT_EQ(entries[0].text.rfind("{0} and {1 (FormatException: ", 0), 0u) << entries[0].text;
    EXPECT_TRUE(entries[0].text.ends_with("\n[" + kId + "] "));
    EXPECT_EQ(entries[1].type, LogType::Warning);
}

TEST_F(LoggerTest, ExtensionsPickTheirLoggerAndContext) {
    // A plain value picks the logger named after its type.
    Extensions::Warn(LocalizedView{}, "type named");
    auto hero = engine::GameObject::Create("Hero");
    // A game object picks the logger named after the object and also becomes the context of the
    // entry.
    Extensions::Info(*hero, "object named");
    Extensions::InfoFormat(*hero, "{0} coins", 5);
    auto other = engine::GameObject::Create("Other");
    // With an explicit context the two roles separate: the tag still comes from hero, the context
    // from other.
    Extensions::Error(*hero, other.get(), "given context");
    Extensions::DebugFormat(LocalizedView{}, other.get(), "{0}", "any with context");
    // The cast selects the overload for a logger pointer. A null one writes nothing and does not
    // fall back to a logger named after the context.
    Extensions::Info(static_cast<const ILog*>(nullptr), other.get(), "null logger");

    const auto views = EntriesOf("LocalizedView");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].type, LogType::Warning);
    EXPECT_EQ(views[0].text, "type named\n[" + kId + "]");
    EXPECT_EQ(LogManager::GetLogger("LocalizedView").Level(), LogLevel::Debug);
    EXPECT_EQ(views[1].context.lock().get(), other.get());

    const auto heroes = EntriesOf("Hero");
    ASSERT_EQ(heroes.size(), 3u);
    EXPECT_EQ(heroes[0].context.lock().get(), hero.get());
    EXPECT_EQ(heroes[1].text, "5 coins\n[" + kId + "] ");
    EXPECT_EQ(heroes[2].type, LogType::Error);
    EXPECT_EQ(heroes[2].context.lock().get(), other.get());
    EXPECT_FALSE(logs.Contains("null logger"));
}

TEST_F(LoggerTest, ExtensionsRespectTheLevelOfTheLoggerTheyPick) {
    // The object shares its name with a configured logger, so Packrill's Warn level applies to it.
    auto packrill = engine::GameObject::Create("Packrill");
    Extensions::Info(*packrill, "below warn");
    Extensions::Warn(*packrill, "at warn");
    EXPECT_FALSE(logs.Contains("below warn"));
    EXPECT_TRUE(logs.Contains("at warn"));
}

TEST_F(LoggerTest, ExceptionLogWritesAtFatalOnTheSourceOrContextLogger) {
    // The second constructor argument is the exception's source, and it becomes the logger name of
    // the first pair of entries.
    engine::InvalidOperationException fromSource("no network", "Countwise");
    Extensions::Log(fromSource, "send failed");
    auto manager = engine::GameObject::Create("Manager");
    // This exception has no source, so the context object's name chooses the logger.
    Extensions::Log(engine::KeyNotFoundException("missing"), "lookup failed", manager.get());
    // Silent blocks the message and the exception entry alike, so three Log calls leave 2 + 2 + 0
    // = 4 entries.
    Extensions::Log(engine::KeyNotFoundException("silenced"), "quiet",
                    engine::GameObject::Create("Silent").get());

    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Printed(), "Countwise: [!] send failed\n[" + kId + "]");
    EXPECT_EQ(entries[0].type, LogType::Error);
    EXPECT_EQ(entries[1].text, "InvalidOperationException: no network");
    EXPECT_EQ(entries[2].tag, "Manager");
    EXPECT_EQ(entries[2].context.lock().get(), manager.get());
    EXPECT_EQ(entries[3].type, LogType::Exception);
}

TEST_F(LoggerTest, ARelaunchReadsTheBundleIdentifierAndTheTableAgain) {
    // Off differs from the default, so reading Debug after the relaunch proves that the global
    // level was reset.
    LogManager::SetGlobalLevel(LogLevel::Off);
    SetDeviceProfile(R"({"bundleIdentifier": "com.example.second"})");
    Relaunch();
    logs.Clear();
    EXPECT_EQ(LogManager::GlobalLevel(), LogLevel::Debug);
    EXPECT_EQ(LogManager::GetLogger("Packrill").Level(), LogLevel::Warn);
    LogManager::GetLogger("Any").Info("hello");
    EXPECT_EQ(logs.Lines(), (std::vector<std::string>{"Any: hello\n[com.example.second]"}));
}

// Before any launch there is no bundle identifier yet: the brackets stay empty.
TEST(LoggerBeforeLaunchTest, EntriesEndWithEmptyBrackets) {
    ASSERT_FALSE(engine::Engine::IsRunning());
    // Earlier tests in the same process may have launched an app and left its bundle identifier in
    // static state, which would then show up in the brackets.
    engine::StaticRegistry::ResetAll();  // as a fresh process
    EXPECT_EQ(Logger::FormatString(LogLevel::Fatal, "early"), "[!] early\n[]");
    // The empty span selects the format overload: "{0}" now needs a value and fails, and the entry
    // ends with the blank. The call above has no value list, so its text is taken literally.
    EXPECT_EQ(Logger::FormatString(LogLevel::Info, "{0} early", std::span<const engine::Value>{}),
              "{0} early (FormatException: Index (zero based) must be greater than or equal to "
              "zero and less than the size of the argument list.)\n[] ");
}

// Adds no SetUp of its own, so the test decides how to launch.
class LoggerWithoutConfigTest : public testing_support::EngineTest {};

TEST_F(LoggerWithoutConfigTest, AMissingTableLeavesOnlyDefaultLevelLoggers) {
    Launch(RegisterFoundation);
    EXPECT_TRUE(LogManager::Loggers().empty());
    Logger& packrill = LogManager::GetLogger("Packrill");
    EXPECT_EQ(packrill.Level(), LogLevel::Debug);
    LogManager::SetGlobalLevel(LogLevel::Info);
    // The logger was fetched before the global level changed. Level() gives the stricter of the
    // two, so the default Debug now reads as Info through the same reference.
    EXPECT_EQ(packrill.Level(), LogLevel::Info);
    EXPECT_FALSE(packrill.IsDebugEnabled());
}

}  // namespace logger_test
