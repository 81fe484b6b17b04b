// DOS path helpers.
#include "general/paths.h"

#include <string>

#include "general/assertion.h"
#include "general/far_address.h"
#include "general/helpers.h"
#include "general/state.h"
#include "platform/platform.h"

namespace general {

// Cuts a path into pieces by text alone, then uses them to search for a free file name. Joining
// the four pieces in order gives back the path, except that a lone trailing dot is dropped. The
// search relies on this when it rebuilds candidates, and it probes each one through the module's
// shared error trap.
void SplitPath(const std::string& path, std::string& drive, std::string& directory, std::string& name,
               std::string& extension) {
    drive.clear();
    directory.clear();
    name.clear();
    extension.clear();
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const int16_t slash = FindLast(rest, "\\");
    if (slash > 0) {
        directory = rest.substr(0, static_cast<size_t>(slash));
        rest.erase(0, static_cast<size_t>(slash));
    }
    // The first dot decides: A.B.C gives A and .B.C, the extension keeping its dot.
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        name = rest;
        return;
    }
    name = rest.substr(0, dot);
    if (dot + 1 < rest.size()) extension = rest.substr(dot);
}

std::string UniqueFileName(const std::string& path) {
    std::string drive, directory, name, extension;
    SplitPath(path, drive, directory, name, extension);
    GeneralModuleState& s = General();
    s.trapActive = -1;
    int16_t keep = 6;
    int32_t counter = 0, limit = 10;
    for (;;) {
        std::string candidate = drive + directory + name.substr(0, static_cast<size_t>(keep)) + "_" +
                                std::to_string(counter);
        if (!extension.empty() && extension[0] == '.') {
            candidate += extension.substr(0, 4);
        } else {
            candidate += '.';
            candidate += extension.substr(0, 3);
        }
        // Cleared before each probe, since a leftover 53 would make a taken name look free.
        s.sTrappedError = 0;
        TrapOrRaise(static_cast<int16_t>(platform::ProbeDosFile(candidate)));
        if (s.sTrappedError != 0) {
            s.trapActive = 0;
            if (s.sTrappedError == 53) return candidate;   // File not found: the name is free
            RaiseError(s.sTrappedError, "GENERAL");
        }
        ++counter;
        // One more digit costs one name character: ABCDEF_9 is followed by ABCDE_10. The search
        // gives up after 999999.
        if (counter == limit) {
            limit *= 10;
            --keep;
        }
        if (keep < 1) {
            s.trapActive = 0;
            return "";
        }
    }
}

}  // namespace general
