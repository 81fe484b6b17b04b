// Real ATA task-file ports of this PC (--hardware): Linux on x86, with the
// permission of ioperm for exactly the ports the probe uses.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ata.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define TARVINOX_HAVE_IOPERM 1
#endif

namespace platform {
namespace {

struct PortRange {
    uint16_t first, last;
};
constexpr PortRange cAtaPorts[] = {{0x170, 0x177}, {0x1F0, 0x1F7}, {0x376, 0x376}, {0x3F6, 0x3F6}};

struct HardwareState {
    bool granted = false;
    bool claimed = false;
};
HardwareState& Hardware() {
    static HardwareState state;
    return state;
}

// Ports are touched only once ioperm has granted them; before that (a test
// that asks for hardware without the permission) the bus reads as floating.
class RealAtaPorts : public PortDevice {
public:
    uint8_t In(uint16_t port) override {
#ifdef TARVINOX_HAVE_IOPERM
        if (Hardware().granted) return inb(port);
#endif
        (void)port;
        return 0xFF;
    }
    void Out(uint16_t port, uint8_t value) override {
#ifdef TARVINOX_HAVE_IOPERM
        if (Hardware().granted) outb(value, port);
#endif
        (void)port;
        (void)value;
    }
    uint16_t InWord(uint16_t port) override {
#ifdef TARVINOX_HAVE_IOPERM
        if (Hardware().granted) return inw(port);
#endif
        (void)port;
        return 0xFFFF;
    }
};

bool PciAddress(const std::string& name) {
    // "0000:00:1f.1" names the controller's resource, not a driver.
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(name.c_str(), "%x:%x:%x.%x%c", &a, &b, &c, &d, &tail) == 4;
}

}  // namespace

bool AtaPortsClaimed(const std::string& ioports) {
    std::istringstream in(ioports);
    std::string line;
    while (std::getline(in, line)) {
        unsigned first = 0, last = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), " %x-%x :%n", &first, &last, &used) < 2 || used == 0) continue;
        std::string name = line.substr(static_cast<size_t>(used));
        const size_t start = name.find_first_not_of(' ');
        name = start == std::string::npos ? "" : name.substr(start);
        if (name.empty() || PciAddress(name)) continue;
        // A driver's claim lies inside one of the task-file ranges; the
        // windows of buses and bridges that merely contain them do not count.
        for (const PortRange& r : cAtaPorts)
            if (first >= r.first && last <= r.last && first <= last) return true;
    }
    return false;
}

bool HardwarePortsClaimed() { return Hardware().claimed; }
void NoteHardwarePortsClaimed(bool claimed) { Hardware().claimed = claimed; }

void AttachRealAtaPorts() {
    auto ports = std::make_unique<RealAtaPorts>();
    PortDevice* raw = ports.get();
    AttachOwnedPorts(cAtaPorts[0].first, cAtaPorts[0].last, std::move(ports));
    for (size_t i = 1; i < std::size(cAtaPorts); ++i) AttachPorts(cAtaPorts[i].first, cAtaPorts[i].last, raw);
}

bool PrepareHardware(std::string& error) {
#ifdef TARVINOX_HAVE_IOPERM
    for (const PortRange& r : cAtaPorts) {
        if (::ioperm(r.first, r.last - r.first + 1u, 1) != 0) {
            const int err = errno;
            char range[32];
            std::snprintf(range, sizeof range, "%03Xh-%03Xh", r.first, r.last);
            error = std::string("--hardware: no access to the ATA ports ") + range + " (ioperm: " +
                    std::strerror(err) + "); run as root";
            for (const PortRange& undo : cAtaPorts) ::ioperm(undo.first, undo.last - undo.first + 1u, 0);
            return false;
        }
    }
    // The kernel shows the port numbers of /proc/ioports only to a reader
    // with administrator rights (others see 0000-0000), so it is read while
    // a set-user-ID binary still has them.
    std::string ioports;
    {
        std::ifstream in("/proc/ioports");
        std::ostringstream text;
        if (in) text << in.rdbuf();
        ioports = text.str();
    }
    // A set-user-ID binary keeps root only as long as ioperm and the port
    // list need it; the granted ports stay granted.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::geteuid() != uid || ::getegid() != gid) {
        // Real, effective and saved IDs alike, so root cannot be taken back.
        if (::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0 ||
            (uid != 0 && ::setuid(0) == 0)) {
            error = "--hardware: cannot give up the set-user-ID rights";
            return false;
        }
    }
    Hardware().granted = true;
    NoteHardwarePortsClaimed(AtaPortsClaimed(ioports));
    if (HardwarePortsClaimed())
        std::fprintf(stderr,
                     "tarvinox: a kernel driver claims the ATA ports (see /proc/ioports); "
                     "it shares the channels with this program\n");
    return true;
#else
    error = "--hardware: real ATA ports need Linux on an x86 PC";
    return false;
#endif
}

}  // namespace platform
