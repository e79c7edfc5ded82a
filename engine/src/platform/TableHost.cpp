/*
 * Answers host calls from a table of handlers keyed by the exact pair of method and signature, so
 * one method name can have several signatures. A mutex guards the table.
 */
#include "engine/platform/TableHost.h"

namespace engine {

void TableHost::define(std::string method, std::string signature, Handler handler) {
    std::lock_guard lock(mutex_);
    // Defining the same pair again replaces the earlier handler.
    handlers_[{std::move(method), std::move(signature)}] = std::move(handler);
}

void TableHost::defineAnswer(std::string method, std::string signature, HostValue answer) {
    define(std::move(method), std::move(signature), [answer](const HostArgs&) { return std::optional(answer); });
}

void TableHost::remove(const std::string& method, const std::string& signature) {
    std::lock_guard lock(mutex_);
    handlers_.erase({method, signature});
}

bool TableHost::defines(const std::string& method, const std::string& signature) const {
    std::lock_guard lock(mutex_);
    return handlers_.count({method, signature}) > 0;
}

std::optional<HostValue> TableHost::answer(const HostCall& call) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto found = handlers_.find(std::pair<std::string, std::string>(call.method, call.signature));
        if (found == handlers_.end()) return std::nullopt;
        // Copied so that it runs without the lock and may itself define or remove entries. An
        // unknown pair and an empty handler both give no answer.
        handler = found->second;
    }
    return handler ? handler(call.args) : std::nullopt;
}

}  // namespace engine
