/*
 * Passes log entries to one shared handler, or prints them to the console when none is set. The
 * sink's mutex is held while an entry is handled, so entries from several threads come out one at
 * a time, and replacing the handler from another thread waits for a running call to end.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

struct Sink {
    // Recursive: a handler may itself log (tests forward entries, for example).
    std::recursive_mutex mutex;
    LogHandler handler;
};

Sink& TheSink() {
    // Created on first use, so logging already works during static initialisation.
    static Sink sink;
    return sink;
}

void DefaultHandler(const LogEntry& entry) {
    std::FILE* out = entry.type == LogType::Log ? stdout : stderr;
    const char* prefix = "";
    switch (entry.type) {
        case LogType::Warning:
            prefix = "[warning] ";
            break;
        case LogType::Error:
            prefix = "[error] ";
            break;
        case LogType::Exception:
            prefix = "[exception] ";
            break;
        case LogType::Assert:
            prefix = "[assert] ";
            break;
        case LogType::Log:
            break;
    }
    std::fprintf(out, "%s%s\n", prefix, entry.Printed().c_str());
    // Flushed at once, so the line is not lost in a buffer if the program crashes next.
    std::fflush(out);
}

}  // namespace

std::string LogEntry::Printed() const {
    // Tag "Net" with text "lost" prints as "Net: lost".
    return tag.empty() ? text : tag + ": " + text;
}

void Log(LogType type, std::string text, std::string tag,
         const std::shared_ptr<const Object>& context) {
    LogEntry entry{type, std::move(tag), std::move(text), context};
    auto& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    if (sink.handler)
        sink.handler(entry);
    else
        DefaultHandler(entry);
}

void LogException(const std::exception& e, const std::shared_ptr<const Object>& context) {
    Log(LogType::Exception, ExceptionText(e), {}, context);
}

LogHandler SetLogHandler(LogHandler handler) {
    auto& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    // After the swap the parameter holds the previous handler, which the caller can keep and
    // restore later. Passing an empty handler brings back console output.
    std::swap(sink.handler, handler);
    return handler;
}

}  // namespace engine
