/*
 * Registers a sink with the engine's log on construction and stores each line it receives as "tag:
 * text", with stderr output switched off meanwhile. The sink and the readers share the stored
 * lines under one mutex, so a test can query them while another thread logs. The destructor
 * removes the sink first and only then turns stderr back on.
 */
#pragma once
// Collects the engine's log lines while it lives (and keeps them off stderr).

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

class CapturedLog {
public:
    CapturedLog() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](engine::LogLevel, std::string_view tag, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(tag) + ": " + std::string(text));
        });
    }
    ~CapturedLog() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    // A copy would carry the same sink id and remove it a second time.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    bool contains(std::string_view part) const {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    // All lines, one a line, for failure messages.
    std::string text() const {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& line : lines_) out += line + "\n";
        return out;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_ = 0;
};

}  // namespace testsupport
