// gobbleton: the desktop host of the game (see Runner.h for what it does and README for how).

#include <string>
#include <vector>

#include "Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runner::runGobbleton(arguments);
}
