#pragma once
// A host that answers from a table of (method, signature) -> function. Tests fill it with the answers
// they need; an empty table answers nothing, like a host that lacks every method.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/HostBridge.h"

namespace engine {

class TableHost : public HostBridge {
public:
    // Returns the answer (HostValue{} for a void method), or nullopt for "no answer".
    using Handler = std::function<std::optional<HostValue>(const HostArgs& args)>;

    void define(std::string method, std::string signature, Handler handler);
    // Shorthand for a method that always gives the same answer.
    void defineAnswer(std::string method, std::string signature, HostValue answer);
    void remove(const std::string& method, const std::string& signature);
    bool defines(const std::string& method, const std::string& signature) const;

protected:
    std::optional<HostValue> answer(const HostCall& call) override;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler, std::less<>> handlers_;
};

}  // namespace engine
