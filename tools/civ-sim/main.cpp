// SPDX-License-Identifier: GPL-3.0-or-later
// civ-sim: a CI-V radio on a pseudo-terminal, for the tests, the benchmarks and the demo.

#include "tools/civ-sim/sim_options.h"
#include "tools/civ-sim/simulator.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    const auto options = civsim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "civ-sim: %s\n", error.c_str());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(civsim::usageText().c_str(), stdout);
        return 0;
    }
    if (options->listModels) {
        std::fputs(civsim::modelListText().c_str(), stdout);
        return 0;
    }
    civsim::Simulator simulator(*options);
    return simulator.run();
}
