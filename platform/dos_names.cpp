// DOS paths on the host: drive C: and the root directory are the current
// directory, "\" separates the directories and names match regardless of
// case, as on a DOS disk; a name ending in a dot is the name without an
// extension. Nothing outside the current directory is reached.
#include <dirent.h>
#include <strings.h>

#include <vector>

#include "platform/machine.h"

namespace platform {
namespace {

// The host entry of `dir` whose name equals `name` regardless of case, an
// exact match first. False when there is none.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        if (name == e->d_name) {
            found = e->d_name;
            any = true;
            break;
        }
        if (!any && ::strcasecmp(name.c_str(), e->d_name) == 0) {
            found = e->d_name;
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

}  // namespace

int ProbeDosFile(const std::string& path) {
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (rest[0] != 'C' && rest[0] != 'c') return 71;   // Disk not ready
        rest.erase(0, 2);
    }
    std::vector<std::string> parts;
    std::string part;
    for (char c : rest + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        // "NAME." is NAME without an extension.
        if (part.size() > 1 && part.back() == '.' && part != "..") part.pop_back();
        // Path not found: it would leave the directory ("..", or "..." less its dot).
        if (part == "..") return 76;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    if (rest.empty() || rest.back() == '\\' || rest.back() == '/' || parts.empty()) return 64;   // Bad file name
    std::string host = ".";
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string found;
        if (!FindEntry(host, parts[i], found)) {
            if (i + 1 < parts.size()) return 76;   // Path not found
            found = parts[i];                        // ProbeFile tells the rest
        }
        host += "/" + found;
    }
    return ProbeFile(host);
}

}  // namespace platform
