// velk: parse the command line, then run the game.
#include "Engine/Runtime/CommandLine.h"
#include "Engine/Runtime/Host.h"

#include <cstdio>

namespace {

// No window: a fixed frame step, a set number of frames, then exit.
int RunHeadless(const Engine::CommandLineOptions& options) {
    Engine::HostOptions hostOptions;
    hostOptions.clock = Engine::ClockMode::Fixed;
    hostOptions.fixedDeltaTime = options.fixedDt;
    Engine::Host host(hostOptions);
    host.Run(options.frames);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Engine::CommandLineResult parsed = Engine::ParseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "velk: %s\nTry 'velk --help' for more information.\n", parsed.error.c_str());
        return Engine::kCommandLineErrorExit;
    }
    if (parsed.options.help) {
        std::fputs(Engine::CommandLineUsage("velk").c_str(), stdout);
        return 0;
    }
    // The windowed run is not wired yet: every run is headless for now.
    return RunHeadless(parsed.options);
}
