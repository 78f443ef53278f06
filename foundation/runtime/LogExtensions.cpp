/*
 * Writes an exception at Fatal through a logger found by name, passing the level gate before any
 * text is built.
 */
#include "foundation/runtime/LogExtensions.h"

#include "engine/core/Exceptions.h"

namespace QuorvaleGames::Utilities::Extensions {
namespace {

std::string SourceOf(const std::exception& exception) {
    // Source() exists only on engine exceptions, so the cast fails for a plain std::exception and
    // an empty name is returned.
    const auto* engineException = dynamic_cast<const engine::Exception*>(&exception);
    return engineException ? engineException->Source() : std::string();
}

}  // namespace

void Log(const std::exception& exception, LogMessage message) {
    const ILog* log = &LogManager::GetLogger(SourceOf(exception));
    if (const ILog* open = LogManager::Fatal(log))
        LogManager::Call(LogLevel::Fatal, *open, message, exception);
}

void Log(const std::exception& exception, LogMessage message, const engine::Object* context) {
    if (!context) return Log(exception, message);
    // The context's name wins here even when the exception has a source of its own.
    const ILog* log = &LogManager::GetLogger(context->name());
    if (const ILog* open = LogManager::Fatal(log))
        LogManager::Call(LogLevel::Fatal, *open, context, message, exception);
}

}  // namespace QuorvaleGames::Utilities::Extensions
