/*
 * Turns the command line into an Options value, and that value into the engine's configuration.
 * parseOptions goes through the arguments once, from left to right, and the first one it cannot
 * use ends the parse with nullopt. Checks that span several flags and the default data folder come
 * after the loop, so the order of flags does not matter. When a flag is repeated, the last one
 * wins.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace app {

void printUsage() {
    std::fprintf(stderr,
                 "usage: murkle [--headless] [--frames N] [--data DIR] [--script FILE] [--screenshot FILE] [--trust-ca FILE]\n"
                 "              [--deep-link URL] [--seed N] [--gateway URL]\n"
                 "  --headless         run without a window (a run with --script or --frames also does when there is no display)\n"
                 "  --trust-ca FILE    also trust this certificate for the game server (a local stand-in)\n"
                 "  --frames N         run N frames with a fixed 1/60 s step, then exit\n"
                 "  --data DIR         the persistent data folder\n"
                 "  --script FILE      drive the client with a step list\n"
                 "  --screenshot FILE  with --frames: write the last frame as a PNG (needs no display)\n"
                 "  --deep-link URL    start as if the link had been opened (murkletw://...)\n"
                 "  --seed N           seed the random choices with N (0 to 2^64-1) to replay a run\n"
                 "  --gateway URL      the game server at URL instead of the build settings' gateways\n");
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, const char* environmentHome,
                                    const char* environmentXdg) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so the loop's own ++i lands on the next flag: in "--frames 10
        // --headless" i goes from 0 to 1, and the loop goes on at 2. The value is taken even if it
        // looks like a flag.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value();
            long n = -1;
            if (!v) return std::nullopt;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // from_chars stops at the first character it cannot use, so the comparison with the
            // end rejects "10x". Zero is accepted and gives a run that ends before its first
            // frame.
            if (ec != std::errc() || end != v->data() + v->size() || n < 0) return std::nullopt;
            o.frames = n;
        } else if (a == "--seed") {
            const std::string* v = value();
            uint64_t n = 0;
            if (!v) return std::nullopt;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // For an unsigned number from_chars accepts no minus sign, and a value above 2^64-1
            // comes back as an error in ec.
            if (ec != std::errc() || end != v->data() + v->size()) {
                std::fprintf(stderr, "murkle: --seed takes a whole number from 0 to 2^64-1\n");
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--gateway") {
            const std::string* v = value();
            if (!v || (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)) {
                std::fprintf(stderr, "murkle: --gateway takes an http:// or https:// address\n");
                return std::nullopt;
            }
            o.gateway = *v;
            // The prefix check above guarantees a non-empty string, which back() needs.
            if (o.gateway.back() != '/') o.gateway += '/';
        } else if (a == "--deep-link") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.deepLink = *v;
        } else if (a == "--data" || a == "--trust-ca" || a == "--script" || a == "--screenshot") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // The branch admits just these four flags, so the last alternative can only be
            // --screenshot. A new path flag needs a place in both conditions.
            std::filesystem::path& target = a == "--data"       ? o.dataDir
                                            : a == "--trust-ca" ? o.trustCa
                                            : a == "--script"   ? o.script
                                                                : o.screenshot;
            target = *v;
        } else {
            std::fprintf(stderr, "murkle: unknown argument %s\n", a.c_str());
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && !o.frames) {
        std::fprintf(stderr, "murkle: --screenshot needs --frames N\n");
        return std::nullopt;
    }
    // An empty --data value also ends up here. An empty XDG variable counts as unset: "/x" gives
    // "/x/murkle", otherwise home "/h" gives "/h/.local/share/murkle", and with neither the folder
    // is relative to the working directory.
    if (o.dataDir.empty()) {
        o.dataDir = environmentXdg && *environmentXdg
                        ? std::filesystem::path(environmentXdg) / "murkle"
                        : std::filesystem::path(environmentHome ? environmentHome : ".") / ".local/share/murkle";
    }
    return o;
}

eng::EngineConfig engineConfig(const Options& options) {
    eng::EngineConfig cfg;
    cfg.dataDir = options.dataDir;
    // The optional is tested, not the number, so --seed 0 is a fixed seed too.
    cfg.seed = options.seed ? *options.seed : eng::entropySeed();
    return cfg;
}

}  // namespace app
