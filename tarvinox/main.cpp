// Program entry: the machine's options, then the program on the terminal,
// on the headless console or once for --report.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "tarvinox/program.h"
#include "tarvinox/reset.h"

int main(int argc, char** argv) {
    using platform::Options;
    // config and mode are filled from the command line; every later step reads them, so nothing
    // else may run first.
    Options options;
    std::string error;
    if (!platform::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tarvinox: %s\nTry 'tarvinox --help'.\n", error.c_str());
        return platform::cExitUsage;
    }
    // Help and version are answered before any hardware or machine is set up, so they work without
    // port access.
    switch (options.mode) {
        case Options::Mode::Help:
            std::fputs(platform::UsageText(), stdout);
            return platform::cExitNormal;
        case Options::Mode::Version:
            std::puts("tarvinox 0.1.0");
            return platform::cExitNormal;
        default:
            break;
    }
    // Runs only when the options ask for real hardware, and before ResetEverything, so a failure
    // here ends the program with no machine started.
    if (options.config.hardware && !platform::PrepareHardware(error)) {
        std::fprintf(stderr, "tarvinox: %s\n", error.c_str());
        return platform::cExitUsage;
    }
    if (options.mode == Options::Mode::Interactive && !isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "tarvinox: standard input is not a terminal (use --script FILE or --report)\n");
        return platform::cExitUsage;
    }
    // The modes below all run on the machine started here, with each module's state at its start
    // value.
    tarvinox::ResetEverything(options.config);
    int status = platform::cExitNormal;
    switch (options.mode) {
        case Options::Mode::Script: {
            std::string out;
            status = platform::RunHeadless(options.steps, tarvinox::Program, out, options.scriptFile);
            // Written by length, not as a C string, so a zero byte in the captured output would
            // not cut it short.
            std::fwrite(out.data(), 1, out.size(), stdout);
            break;
        }
        case Options::Mode::Report:
            // The host is null because the report asks for no keys.
            status = platform::RunProgram(nullptr, tarvinox::PrintReport);
            break;
        default:
            // False means the terminal run failed and error holds the text; otherwise the
            // program's own exit code arrives in status.
            if (!platform::RunOnTerminal(tarvinox::Program, status, error)) {
                std::fprintf(stderr, "tarvinox: %s\n", error.c_str());
                return platform::cExitUsage;
            }
            break;
    }
    std::fflush(stdout);
    return status;
}
