#include "engine/base/Log.h"

int main() {
    engine::logTagged(engine::LogLevel::Info, "gobbleton", "starting");
    return 0;
}
