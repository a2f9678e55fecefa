// td_simulate: plays a level headless at full speed with the automatic player (or a record's actions)
// and prints one line per run, and a summary over several seeds. See README.md.
#include <cstdio>

#include "tools/simulate/Simulator.h"
#include "tools/simulate/SimulatorOptions.h"

int main(int argc, char** argv)
{
    SimulatorOptions options;
    std::string error;
    if (!SimulatorOptions::parse(argc, argv, options, error))
    {
        std::fprintf(stderr, "td_simulate: %s\n%s", error.c_str(), SimulatorOptions::usage());
        return Simulator::kBadInput;
    }
    return Simulator(options).run();
}
