#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace app {

// The command line of the murkle executable.
struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::filesystem::path dataDir;
    std::filesystem::path script;
    std::filesystem::path screenshot;
    std::filesystem::path trustCa;
    // Both game-server gateways at this address ("http://127.0.0.1:PORT/"),
    // for a stand-in that is not on the build settings' ports.
    std::string gateway;
    // Start as if this link had been opened.
    std::string deepLink;
    // A fixed seed of the random source, for a run that can be replayed.
    std::optional<uint64_t> seed;
};

// Prints the usage text to standard error.
void printUsage();

// The options of these arguments (without the program name); nothing, with
// a line on standard error, when they are not understood. environmentHome
// and environmentXdg stand for $HOME and $XDG_DATA_HOME (the data folder's default).
std::optional<Options> parseOptions(const std::vector<std::string>& args, const char* environmentHome,
                                    const char* environmentXdg);

// The engine's configuration for a run: the data folder, and the random
// source seeded with --seed when given, otherwise from the operating
// system's entropy, so that no two launches draw the same choices.
eng::EngineConfig engineConfig(const Options& options);

}  // namespace app
