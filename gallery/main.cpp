// Entry of the gallery: the same machine options as the main program, then
// the gallery on the terminal or on the headless console.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dialog/reset.h"
#include "gallery/gallery.h"
#include "general/reset.h"
#include "mouse/reset.h"
#include "platform/machine.h"

// Turns the command line into one run of the gallery and an exit status. Requests for help or the
// version, and usage errors, are answered before the machine is started. After that the machine
// comes up, the module states are reset, and the gallery runs either from scripted steps with its
// output collected or live on the terminal.
int main(int argc, char** argv) {
    using platform::Options;
    Options options;
    std::string error;
    if (!platform::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tarvinox-gallery: %s\nTry 'tarvinox-gallery --help'.\n", error.c_str());
        return platform::cExitUsage;
    }
    switch (options.mode) {
        case Options::Mode::Help:
            std::puts("tarvinox-gallery: every control of the dialog toolkit in one window.\n"
                      "It takes the machine options of tarvinox (--report aside):");
            // fputs adds no line end of its own, unlike puts above, so the usage text is printed
            // exactly as supplied.
            std::fputs(platform::UsageText(), stdout);
            return platform::cExitNormal;
        case Options::Mode::Version:
            std::puts("tarvinox-gallery 0.1.0");
            return platform::cExitNormal;
        case Options::Mode::Report:
            std::fputs("tarvinox-gallery: --report is an option of tarvinox only\n", stderr);
            return platform::cExitUsage;
        default:
            break;
    }
    if (options.config.hardware && !platform::PrepareHardware(error)) {
        std::fprintf(stderr, "tarvinox-gallery: %s\n", error.c_str());
        return platform::cExitUsage;
    }
    // Only an interactive run needs a terminal for its input; a scripted one may have standard
    // input redirected.
    if (options.mode == Options::Mode::Interactive && !isatty(STDIN_FILENO)) {
        std::fputs("tarvinox-gallery: standard input is not a terminal (use --script FILE)\n", stderr);
        return platform::cExitUsage;
    }
    platform::StartMachine(options.config);
    // The resets come before either way of running, so the gallery starts with fresh module state.
    general::ResetModuleState();
    mouse::ResetModuleState();
    dialog::ResetModuleState();
    int status = platform::cExitNormal;
    if (options.mode == Options::Mode::Script) {
        std::string out;
        status = platform::RunHeadless(options.steps, gallery::Gallery, out, options.scriptFile);
        // Written by length, so a zero byte in the output would not cut it short.
        std::fwrite(out.data(), 1, out.size(), stdout);
    } else if (!platform::RunOnTerminal(gallery::Gallery, status, error)) {
        std::fprintf(stderr, "tarvinox-gallery: %s\n", error.c_str());
        return platform::cExitUsage;
    }
    std::fflush(stdout);
    return status;
}
