#pragma once
// The engine's one logger: printf-style lines with a tag and a level, sent to every sink.
// The default sink writes to stderr; headless runs add a sink that copies lines into the trace.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view text)>;

// Writes one line with the default tag "engine" at Info level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line with a tag and a level.
void logTagged(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Sinks are called in the order they were added; returns an id for removal.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Turns the stderr sink off or on (tests keep their output quiet).
void setLogToStderr(bool enabled);

}  // namespace engine
