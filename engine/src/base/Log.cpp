/*
 * Formats printf-style messages and passes each finished line to stderr and to the registered
 * sinks. Both logging calls pack their arguments into a va_list for emit, which formats before it
 * takes the lock and writes while holding it. One mutex guards the sink list, the id counter and
 * the stderr switch.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Logger {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

Logger& logger() {
    static Logger instance;
    return instance;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

void emit(LogLevel level, const char* tag, const char* format, va_list args) {
    char stackBuffer[1024];
    va_list copy;
    // Formatting uses up a va_list, so the first try runs on a copy and args stays fresh for a
    // second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    std::string heapBuffer;
    const char* text = stackBuffer;
    if (length < 0) {
        text = "(unformattable log line)";
    } else if (static_cast<size_t>(length) >= sizeof stackBuffer) {
        // The extra byte is for the terminator, which the resize below drops again. A text of 1023
        // characters still fits the stack buffer; one of 1024 comes here.
        heapBuffer.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
        heapBuffer.resize(static_cast<size_t>(length));
        text = heapBuffer.c_str();
    }
    Logger& log = logger();
    std::lock_guard lock(log.mutex);
    if (log.toStderr) std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag, text);
    // The lock is held and is not recursive, so a sink must not log or change the sinks itself.
    for (auto& [id, sink] : log.sinks) sink(level, tag, text);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Info, "engine", format, args);
    va_end(args);
}

void logTagged(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, tag, format, args);
    va_end(args);
}

int addLogSink(LogSink sink) {
    Logger& log = logger();
    std::lock_guard lock(log.mutex);
    int id = log.nextId++;
    log.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    Logger& log = logger();
    std::lock_guard lock(log.mutex);
    std::erase_if(log.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool enabled) {
    Logger& log = logger();
    std::lock_guard lock(log.mutex);
    log.toStderr = enabled;
}

}  // namespace engine
