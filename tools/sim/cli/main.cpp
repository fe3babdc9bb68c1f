// kivora-sim: runs the application headless against a server, following a script of steps.
#include <iostream>
#include <string>
#include <vector>

#include "Simulator.h"
#include "base/MallocArenas.h"

int main(int argc, char** argv) {
    base::limitMallocArenas();
    SimOptions options;
    std::string error;
    if (!parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "kivora-sim: " << error << "\n" << simUsage();
        return Simulator::kBadInput;
    }
    Simulator simulator(std::move(options), std::cout);
    return simulator.run();
}
