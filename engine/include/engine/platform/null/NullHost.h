#pragma once
// A host with no methods at all: every call answers nothing, so the game takes every fallback.

#include "engine/platform/HostBridge.h"

namespace engine {

class NullHost : public HostBridge {
protected:
    std::optional<HostValue> answer(const HostCall&) override { return std::nullopt; }
};

}  // namespace engine
