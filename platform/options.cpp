// The machine's command line. The system itself takes no options; these say
// what machine it runs on and how it is presented.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/machine.h"

namespace platform {

// The text is one string literal joined at compile time, so the pointer stays valid for the whole
// run. Nothing ties it to ParseOptions: an option, position or adapter name added there has to be
// added here by hand.
const char* UsageText() {
    return "usage: tarvinox [option...]\n"
           "  --device POS=SOURCE  device at POS (pm ps sm ss: primary/secondary master/slave);\n"
           "                       SOURCE: disk, cdrom, none, busy, nodata, error, or a dump file\n"
           "                       (512 raw bytes, or the text of hdparm --Istdout)\n"
           "  --hardware           use the real ATA channels of this PC (root, x86 Linux)\n"
           "  --report             scan once and print the summary and every report\n"
           "  --script FILE        run headless, with keys, mouse steps and snapshots from FILE\n"
           "  --disk N=FILE        BIOS fixed disk 80h+N (N 0-3) backed by an image file\n"
           "  --speed N            machine clock N times faster than real time\n"
           "  --adapter KIND       display adapter: vga (default), vga-mono, ega, cga, mono\n"
           "  --windows            Windows answers the multiplex query\n"
           "  --no-mouse           no mouse driver\n"
           "  --plain-keyboard     a BIOS without the enhanced keyboard services\n"
           "  --help               this text\n"
           "  --version            the version\n";
}

namespace {

// strtod stops at the first character it cannot use, so `end` must have reached the terminator:
// "2.5" and "1e3" pass, "2x" does not. NaN and infinity fail the range comparisons. `speed` is
// overwritten even when the result is false.
bool ParseSpeed(const std::string& text, double& speed) {
    if (text.empty()) return false;
    char* end = nullptr;
    speed = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && speed > 0 && speed <= 1e6;
}

// Gives 1 to 4, which ParseOptions uses directly as an array index; 0 means the name is unknown.
// Only the exact lower-case names match.
int PositionOf(const std::string& pos) {
    if (pos == "pm") return 1;
    if (pos == "ps") return 2;
    if (pos == "sm") return 3;
    if (pos == "ss") return 4;
    return 0;
}

}  // namespace

// Reads the line once from left to right and stops at the first error with false and `error` set;
// `options` may then be half filled. Checks that depend on several options wait until after the
// loop, so that their order on the line does not matter.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    options = Options{};
    // Five entries for positions 1 to 4; index 0 stays unused because PositionOf returns it for an
    // unknown name.
    bool deviceSeen[5] = {};
    // Takes the next argument as the value and moves the caller's index onto it, so the loop does
    // not read it again as an option. A value may itself begin with dashes: "--script --report"
    // names a script file "--report".
    auto value = [&](int& i, const std::string& name, std::string& out) {
        if (i + 1 >= argc) {
            error = "option " + name + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    // --help and --version answer at once, whatever else the line asks for.
    auto informational = [&] {
        // Later mode options ask this first, so "--help --report" stays Help.
        return options.mode == Options::Mode::Help || options.mode == Options::Mode::Version;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], v;
        // --name=value is accepted as well as --name value
        size_t eq = arg.find('=');
        // Only options that take a value are split, so "--report=x" stays whole and ends as an
        // unknown option. The list must match the one in the next branch. The first '=' divides:
        // "--device=pm=disk" gives "--device" and "pm=disk".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos &&
            (arg.compare(0, eq, "--device") == 0 || arg.compare(0, eq, "--script") == 0 ||
             arg.compare(0, eq, "--disk") == 0 || arg.compare(0, eq, "--speed") == 0 ||
             arg.compare(0, eq, "--adapter") == 0)) {
            // The value has to be copied out before `arg` is cut down to the bare name.
            v = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (arg == "--device" || arg == "--script" || arg == "--disk" || arg == "--speed" ||
                   arg == "--adapter") {
            if (!value(i, arg, v)) return false;
        }
        if (arg == "--help") {
            options.mode = Options::Mode::Help;
        } else if (arg == "--version") {
            // Help outranks Version in either order: this line does not replace Help, while --help
            // replaces any mode.
            if (!informational()) options.mode = Options::Mode::Version;
        } else if (arg == "--device") {
            size_t at = v.find('=');
            // Without an '=' the whole value is looked up, and the test on `at` below rejects it
            // even if it is a valid position.
            int pos = PositionOf(v.substr(0, at == std::string::npos ? v.size() : at));
            if (at == std::string::npos || pos == 0) {
                error = "--device " + v + ": expected POS=SOURCE with POS pm, ps, sm or ss";
                return false;
            }
            if (deviceSeen[pos]) {
                error = "--device " + v + ": position " + v.substr(0, at) + " given twice";
                return false;
            }
            deviceSeen[pos] = true;
            // Everything after the first '=' is the source, so a file name may contain further '='
            // signs.
            std::string source = v.substr(at + 1);
            if (source.empty()) {
                error = "--device " + v + ": no source given";
                return false;
            }
            if (!LoadDeviceSource(source, options.config.devices[pos], error)) return false;
        } else if (arg == "--hardware") {
            options.config.hardware = true;
        } else if (arg == "--report") {
            // Each of --report and --script looks for the other's mode, so the clash is found
            // whichever comes first.
            if (options.mode == Options::Mode::Script) {
                error = "--report and --script cannot be combined";
                return false;
            }
            if (!informational()) options.mode = Options::Mode::Report;
        } else if (arg == "--script") {
            if (options.mode == Options::Mode::Report) {
                error = "--report and --script cannot be combined";
                return false;
            }
            if (!informational()) options.mode = Options::Mode::Script;
            // A repeated --script replaces the earlier file name.
            options.scriptFile = v;
        } else if (arg == "--disk") {
            size_t at = v.find('=');
            // The '=' must be the second character, which also rules out an empty value before
            // v[0] is read. "2=c.img" passes with disk 2 and file "c.img"; "2=", "12=c.img" and
            // "4=c.img" are refused.
            if (at != 1 || v[0] < '0' || v[0] > '3' || at + 1 >= v.size()) {
                error = "--disk " + v + ": expected N=FILE with N 0 to 3";
                return false;
            }
            std::string file = v.substr(2);
            struct stat st {};
            // stat follows symbolic links, so a link to a regular file is accepted, while
            // directories and device nodes are not. access tests the real user and group IDs, so
            // under set-user-ID the rights of the invoking user decide.
            if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK) != 0) {
                error = "--disk " + v + ": " + file + " is not a readable image file";
                return false;
            }
            // Only the minimum is checked; a size that is not a multiple of 512 passes.
            if (st.st_size < 512) {
                error = "--disk " + v + ": " + file + " is smaller than one sector (512 bytes)";
                return false;
            }
            // The list holds at most four disks in command-line order, so a plain search finds a
            // repeated number.
            for (const auto& [n, other] : options.config.disks) {
                if (n == v[0] - '0') {
                    error = "--disk " + v + ": disk " + v.substr(0, 1) + " given twice";
                    return false;
                }
            }
            options.config.disks.emplace_back(v[0] - '0', file);
        } else if (arg == "--speed") {
            if (!ParseSpeed(v, options.config.speed)) {
                error = "--speed " + v + ": expected a number above 0 and at most 1000000";
                return false;
            }
        } else if (arg == "--adapter") {
            if (v == "vga") options.config.adapter = Adapter::VgaColor;
            else if (v == "vga-mono") options.config.adapter = Adapter::VgaMono;
            else if (v == "ega") options.config.adapter = Adapter::Ega;
            else if (v == "cga") options.config.adapter = Adapter::Cga;
            else if (v == "mono") options.config.adapter = Adapter::Mono;
            else {
                error = "--adapter " + v + ": expected vga, vga-mono, ega, cga or mono";
                return false;
            }
        } else if (arg == "--windows") {
            options.config.windows = true;
        } else if (arg == "--no-mouse") {
            options.config.mouse = MouseSetup::None;
        } else if (arg == "--plain-keyboard") {
            options.config.enhancedKeyboard = false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Real devices take their own time; a faster clock would cut every
    // wait for them short.
    if (options.config.hardware && options.config.speed != 1.0) {
        // Only a speed other than 1 clashes, so "--hardware --speed 1" is accepted.
        error = "--speed cannot be combined with --hardware: real devices need real time";
        return false;
    }
    // Without a terminal the emulated machine runs on machine time, which a
    // busy host cannot stretch; real devices keep real time.
    if (options.mode == Options::Mode::Report && !options.config.hardware) options.config.clock = ClockMode::Machine;
    // The script is read only once the final mode is known, so a line that ends in Help or Version
    // never opens the file.
    if (options.mode == Options::Mode::Script) {
        options.config.clock = ClockMode::Machine;
        if (!ParseScript(options.scriptFile, options.steps, error)) return false;
    }
    return true;
}

}  // namespace platform
