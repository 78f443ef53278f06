/*
 * Holds the named loggers and routes entries to them by level. GetLogger, Loggers and
 * SetGlobalLevel first run EnsureStarted, which fills the registry from the config asset once per
 * start. An extension call then takes two steps: a gate returns the logger or null, and a Call or
 * CallFormat picks the member for that level. The writers do not test the level themselves, so the
 * gate has to come first.
 */
#include "foundation/runtime/LogManager.h"

#include "engine/core/Asset.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/runtime/Logger.h"
#include "foundation/runtime/LoggerConfig.h"

namespace QuorvaleGames::Utilities {
namespace {

// The started flag sits beside the loggers, so replacing the whole struct clears both and the next
// use starts again.
struct Registry {
    engine::OrderedMap<std::string, std::unique_ptr<Logger>> loggers;
    bool started = false;
};
// A function-local static is built on first use, so a logger can be requested while other statics
// are still being initialised.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void LogManager::EnsureStarted() {
    auto& registry = TheRegistry();
    if (registry.started) return;
    // Set before the config is loaded: a log call made during the load comes back through
    // EnsureStarted and must return at once instead of starting again.
    registry.started = true;
    globalLevel_ = LogLevel::Debug;
    engine::StaticRegistry::Register([] {
        // Assigning a fresh Registry destroys every Logger, so a reference or pointer obtained
        // before the reset must not be used after it.
        TheRegistry() = Registry{};
        globalLevel_ = LogLevel::Debug;
    });
    const auto config = engine::Resources::Load<LoggerConfig>("Config/LoggerConfig");
    // Without the asset the registry stays usable: it starts with no fixed levels, and loggers are
    // made on request.
    if (!config) return;
    for (const auto& entry : config->Loggers.Entries()) CreateLogger(entry.key, entry.value);
}

Logger& LogManager::GetLogger(std::string_view name, LogLevelFunc levelFunc) {
    EnsureStarted();
    auto& loggers = TheRegistry().loggers;
    if (auto it = loggers.find(name); it != loggers.end()) return *it->second;
    std::string key(name);
    // The map holds a pointer to each Logger, so the returned reference stays good when later
    // names make the map grow. A null levelFunc is passed on as it is; the Logger constructor
    // replaces it with the default one.
    auto [it, inserted] =
        loggers.try_emplace(key, std::make_unique<Logger>(key, std::move(levelFunc)));
    return *it->second;
}

const engine::OrderedMap<std::string, std::unique_ptr<Logger>>& LogManager::Loggers() {
    EnsureStarted();
    return TheRegistry().loggers;
}

void LogManager::SetGlobalLevel(LogLevel level) {
    // Starting sets the global level to Debug, so it must happen before the assignment. If
    // SetGlobalLevel(Warn) is the first call, the start writes Debug and the next line Warn;
    // without this line, the next GetLogger would put Debug back.
    EnsureStarted();
    globalLevel_ = level;
}

// Runs inside EnsureStarted, so it uses the registry directly. For a name listed as Warn and later
// as Error, the second call finds it and Warn stays.
void LogManager::CreateLogger(const std::string& name, LogLevel level) {
    auto& loggers = TheRegistry().loggers;
    if (!loggers.contains(name)) loggers.try_emplace(name, std::make_unique<Logger>(name, level));
}

// ---- gates ------------------------------------------------------------------------------

const ILog* LogManager::Gate(LogLevel level, const ILog* log) {
    // Null passes through as "closed", so callers need a single test for both a missing logger and
    // a disabled level.
    if (!log) return nullptr;
    switch (level) {
        case LogLevel::Debug:
            return log->IsDebugEnabled() ? log : nullptr;
        case LogLevel::Info:
            return log->IsInfoEnabled() ? log : nullptr;
        case LogLevel::Warn:
            return log->IsWarnEnabled() ? log : nullptr;
        case LogLevel::Error:
            return log->IsErrorEnabled() ? log : nullptr;
        case LogLevel::Fatal:
            return log->IsFatalEnabled() ? log : nullptr;
        case LogLevel::Off:
            // Off is a threshold and not a severity an entry can have, so this gate never opens,
            // whatever the logger's level.
            return nullptr;
    }
    // Reached only by a value cast from outside the named levels; it is treated as closed.
    return nullptr;
}

const ILog* LogManager::Debug(const ILog* log) {
    return Gate(LogLevel::Debug, log);
}
const ILog* LogManager::Info(const ILog* log) {
    return Gate(LogLevel::Info, log);
}
const ILog* LogManager::Warn(const ILog* log) {
    return Gate(LogLevel::Warn, log);
}
const ILog* LogManager::Error(const ILog* log) {
    return Gate(LogLevel::Error, log);
}
const ILog* LogManager::Fatal(const ILog* log) {
    return Gate(LogLevel::Fatal, log);
}

// ---- writers ----------------------------------------------------------------------------

void LogManager::Call(LogLevel level, const ILog& log, LogMessage message) {
    // The message is still a view of the caller's argument here, so it has to be written before
    // this call returns.
    switch (level) {
        case LogLevel::Debug:
            return log.Debug(message);
        case LogLevel::Info:
            return log.Info(message);
        case LogLevel::Warn:
            return log.Warn(message);
        case LogLevel::Error:
            return log.Error(message);
        case LogLevel::Fatal:
            return log.Fatal(message);
        case LogLevel::Off:
            return;
    }
}

void LogManager::Call(LogLevel level, const ILog& log, LogMessage message,
                      const std::exception& exception) {
    // Log(exception, message) arrives here with Fatal when it has no context object.
    switch (level) {
        case LogLevel::Debug:
            return log.Debug(message, exception);
        case LogLevel::Info:
            return log.Info(message, exception);
        case LogLevel::Warn:
            return log.Warn(message, exception);
        case LogLevel::Error:
            return log.Error(message, exception);
        case LogLevel::Fatal:
            return log.Fatal(message, exception);
        case LogLevel::Off:
            return;
    }
}

void LogManager::Call(LogLevel level, const ILog& log, const engine::Object* context,
                      LogMessage message) {
    // ILog has no members that take a context, so the concrete type is needed. Any other ILog
    // writes nothing here, even if its gate was open. A null context is not filtered out; the
    // Logger receives it.
    const auto* logger = dynamic_cast<const Logger*>(&log);
    if (!logger) return;
    switch (level) {
        case LogLevel::Debug:
            return logger->Debug(message, context);
        case LogLevel::Info:
            return logger->Info(message, context);
        case LogLevel::Warn:
            return logger->Warn(message, context);
        case LogLevel::Error:
            return logger->Error(message, context);
        case LogLevel::Fatal:
            return logger->Fatal(message, context);
        case LogLevel::Off:
            return;
    }
}

void LogManager::Call(LogLevel level, const ILog& log, const engine::Object* context,
                      LogMessage message, const std::exception& exception) {
    const auto* logger = dynamic_cast<const Logger*>(&log);
    if (!logger) return;
    switch (level) {
        case LogLevel::Debug:
            // Logger takes the context last, while this function takes it before the message.
            return logger->Debug(message, exception, context);
        case LogLevel::Info:
            return logger->Info(message, exception, context);
        case LogLevel::Warn:
            return logger->Warn(message, exception, context);
        case LogLevel::Error:
            return logger->Error(message, exception, context);
        case LogLevel::Fatal:
            return logger->Fatal(message, exception, context);
        case LogLevel::Off:
            return;
    }
}

void LogManager::CallFormat(LogLevel level, const ILog& log, std::string_view format,
                            std::span<const engine::Value> args) {
    // The values are borrowed: WithBoxed keeps them in a local array that ends with the call, so
    // the span must not be kept.
    switch (level) {
        case LogLevel::Debug:
            return log.DebugFormat(format, args);
        case LogLevel::Info:
            return log.InfoFormat(format, args);
        case LogLevel::Warn:
            return log.WarnFormat(format, args);
        case LogLevel::Error:
            return log.ErrorFormat(format, args);
        case LogLevel::Fatal:
            return log.FatalFormat(format, args);
        case LogLevel::Off:
            return;
    }
}

void LogManager::CallFormat(LogLevel level, const ILog& log, const engine::Object* context,
                            std::string_view format, std::span<const engine::Value> args) {
    // The formatted extension functions all come through this form, even with a null context, so
    // their entries also need a real Logger.
    const auto* logger = dynamic_cast<const Logger*>(&log);
    if (!logger) return;
    switch (level) {
        case LogLevel::Debug:
            return logger->DebugFormat(context, format, args);
        case LogLevel::Info:
            return logger->InfoFormat(context, format, args);
        case LogLevel::Warn:
            return logger->WarnFormat(context, format, args);
        case LogLevel::Error:
            return logger->ErrorFormat(context, format, args);
        case LogLevel::Fatal:
            return logger->FatalFormat(context, format, args);
        case LogLevel::Off:
            return;
    }
}

}  // namespace QuorvaleGames::Utilities
