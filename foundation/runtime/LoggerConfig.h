#pragma once
// Packaged logger levels ("Config/LoggerConfig"), and the markers modules put
// next to the field that holds their logger, for tooling that lists loggers.

#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "foundation/runtime/LogLevel.h"
#include "foundation/runtime/SerializableDictionary.h"

namespace QuorvaleGames::Utilities {

class LoggerConfig : public engine::Asset {
public:
    /// Logger name -> fixed level, in stored order.
    foundation::SerializableDictionary<std::string, LogLevel> Loggers;

    void Describe(engine::Describer& d) override;
};

/// Levels per sink, as the configuration tooling shows them.
struct LoggerSettings {
    LogLevel ConsoleLogLevel = LogLevel::Debug;
    LogLevel FileLogLevel = LogLevel::Debug;
    LogLevel ReportLogLevel = LogLevel::Debug;
};

/// Declares a logger for the configuration tooling; nothing reads it at run time.
/// Usage: `static constexpr AddToLoggerConfigAttribute kLoggerEntry{"Adhaven", Info, Info, Error};`
struct AddToLoggerConfigAttribute {
    constexpr AddToLoggerConfigAttribute(std::string_view name, LogLevel consoleLogLevel,
                                         LogLevel fileLogLevel, LogLevel reportLogLevel)
        : Name(name), Settings{consoleLogLevel, fileLogLevel, reportLogLevel} {}

    std::string_view Name;
    LoggerSettings Settings;
};

}  // namespace QuorvaleGames::Utilities
