/*
 * Turns the command line into options, starts the client, runs frames until one returns false, and
 * exits with the code of whichever stage ended it.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ClientRun.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto opts = app::parseOptions(args, std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
    if (!opts) {
        app::printUsage();
        return 2;
    }
    app::ClientRun run(std::move(*opts));
    if (const auto failed = run.start()) return *failed;
    while (run.frame()) {
    }
    return run.finish();
}
