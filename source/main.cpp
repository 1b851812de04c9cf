#include <cstdint>

#include "client_shell.h"

// Read by the graphics drivers at load time: prefer the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) std::uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"))) std::uint32_t AmdPowerXpressRequestHighPerformance = 1;
}

int main(int argc, char** argv) {
    ClientShell shell(Settings::fromEnvironment());
    if (!shell.start(argc, argv)) {
        return 1;
    }
    const bool ran = shell.run();
    shell.stop();
    return ran ? 0 : 1;
}
