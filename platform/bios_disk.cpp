// INT 13h fixed-disk services over image files: drives 80h to 83h, each
// backed by the file of a --disk option. CHS transfers (02h, 03h), the
// extensions (41h, 42h, 43h, 44h, 47h, 48h), parameters (08h), resets (00h,
// 0Dh), the last status (01h) and the BIOS status codes. Buffers are far
// addresses of texts (far_memory.cpp); a buffer or packet that does not
// resolve is refused with a status and nothing is read or written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "platform/machine.h"

namespace platform {

namespace {
constexpr uint32_t cSector = 512;
constexpr int cDrives = 4;

// BIOS status codes the virtual disks answer with.
constexpr uint8_t cInvalidFunction = 0x01;   // also a bad parameter or packet
constexpr uint8_t cWriteProtect = 0x03;
constexpr uint8_t cSectorNotFound = 0x04;
constexpr uint8_t cDmaBoundary = 0x09;       // the buffer does not resolve
constexpr uint8_t cControllerFailure = 0x20; // the host file failed
constexpr uint8_t cTimeout = 0x80;           // no drive answers
}  // namespace

struct BiosDiskState {
    struct Disk {
        bool present = false;
        int fd = -1;
        bool readOnly = false;
        uint32_t sectors = 0;
        DiskGeometry geometry;
    };
    std::array<Disk, cDrives> disks;
    std::deque<uint8_t> faults, resetFaults;
    std::vector<DiskCall> calls;
    uint8_t lastStatus = 0;

    BiosDiskState() = default;
    BiosDiskState(const BiosDiskState&) = delete;
    BiosDiskState& operator=(const BiosDiskState&) = delete;
    ~BiosDiskState() {
        for (Disk& d : disks)
            if (d.fd >= 0) ::close(d.fd);
    }
};

DiskGeometry GeometryForSectors(uint32_t sectors) {
    DiskGeometry g;
    if (sectors == 0) return g;
    // The translation of a BIOS with LBA assist: 63 sectors per track and
    // the fewest heads (16, 32, 64, 128, 255) that keep the cylinders within
    // 1024; images smaller than one cylinder get fewer heads and sectors.
    g.sectorsPerTrack = static_cast<uint16_t>(sectors < 63 ? sectors : 63);
    uint32_t heads = 16;
    for (uint32_t h : {16u, 32u, 64u, 128u, 255u}) {
        heads = h;
        if (sectors / (h * 63u) <= 1024) break;
    }
    if (sectors < heads * g.sectorsPerTrack) heads = std::max<uint32_t>(1, sectors / g.sectorsPerTrack);
    g.heads = static_cast<uint16_t>(heads);
    uint32_t cylinders = sectors / (heads * g.sectorsPerTrack);
    g.cylinders = static_cast<uint16_t>(std::min<uint32_t>(cylinders, 1024));
    return g;
}

namespace {

BiosDiskState& State() {
    Machine& m = CurrentMachine();
    if (!m.biosDisk) {
        m.biosDisk = std::make_shared<BiosDiskState>();
        for (const auto& [n, file] : m.config.disks) {
            if (n < 0 || n >= cDrives) continue;
            BiosDiskState::Disk& d = m.biosDisk->disks[static_cast<size_t>(n)];
            if (d.fd >= 0) ::close(d.fd);
            d = {};
            d.fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            if (d.fd < 0 && (errno == EACCES || errno == EROFS)) {
                d.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
                d.readOnly = true;
            }
            struct stat st {};
            if (d.fd < 0 || ::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                if (d.fd >= 0) ::close(d.fd);
                d = {};
                continue;   // the drive does not answer
            }
            d.present = true;
            d.sectors = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size) / cSector,
                                                                  0xFFFFFFFFu));
            d.geometry = GeometryForSectors(d.sectors);
        }
    }
    return *m.biosDisk;
}

BiosDiskState::Disk* DiskFor(BiosDiskState& s, uint8_t drive) {
    if (drive < 0x80 || drive >= 0x80 + cDrives) return nullptr;
    BiosDiskState::Disk& d = s.disks[drive - 0x80u];
    return d.present ? &d : nullptr;
}

int DriveCount(BiosDiskState& s) {
    int n = 0;
    for (const auto& d : s.disks) n += d.present ? 1 : 0;
    return n;
}

void Succeed(Registers& r) {
    r.ax = Pair(0, Low(r.ax));
    r.carry = false;
}

void Fail(Registers& r, uint8_t code) {
    r.ax = Pair(code, Low(r.ax));
    r.carry = true;
}

uint16_t GetWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t GetLong(const uint8_t* p) { return GetWord(p) | (static_cast<uint32_t>(GetWord(p + 2)) << 16); }
void PutWord(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLong(uint8_t* p, uint32_t v) {
    PutWord(p, v & 0xFFFF);
    PutWord(p + 2, v >> 16);
}

// Moves `count` sectors from `lba` between the image and `data`: 0 or a status.
uint8_t Transfer(BiosDiskState::Disk& d, bool write, uint64_t lba, uint32_t count, uint8_t* data) {
    if (lba + count > d.sectors) return cSectorNotFound;
    if (write && d.readOnly) return cWriteProtect;
    size_t done = 0, total = static_cast<size_t>(count) * cSector;
    off_t at = static_cast<off_t>(lba * cSector);
    while (done < total) {
        ssize_t n = write ? ::pwrite(d.fd, data + done, total - done, at + static_cast<off_t>(done))
                          : ::pread(d.fd, data + done, total - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return cControllerFailure;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// 02h, 03h: CH cylinder low bits, CL sector and cylinder bits 8-9, DH head,
// AL count, ES:BX buffer.
void ChsTransfer(BiosDiskState::Disk& d, Registers& r, bool write) {
    const uint32_t count = Low(r.ax);
    const uint32_t sector = Low(r.cx) & 0x3F;
    const uint32_t cyl = High(r.cx) | ((Low(r.cx) & 0xC0u) << 2);
    const uint32_t head = High(r.dx);
    const DiskGeometry& g = d.geometry;
    r.ax = Pair(High(r.ax), 0);
    if (count == 0 || count > 128) return Fail(r, cInvalidFunction);
    if (sector < 1 || sector > g.sectorsPerTrack || head >= g.heads || cyl >= g.cylinders)
        return Fail(r, cSectorNotFound);
    const uint64_t lba = (static_cast<uint64_t>(cyl) * g.heads + head) * g.sectorsPerTrack + sector - 1;
    const uint64_t chsSectors = static_cast<uint64_t>(g.cylinders) * g.heads * g.sectorsPerTrack;
    if (lba + count > chsSectors) return Fail(r, cSectorNotFound);
    uint8_t* data = ResolveFar(r.es, r.bx, count * cSector);
    if (!data) return Fail(r, cDmaBoundary);
    if (uint8_t status = Transfer(d, write, lba, count, data)) return Fail(r, status);
    r.ax = Pair(0, static_cast<uint8_t>(count));
    r.carry = false;
}

// 42h, 43h, 44h, 47h: the disk address packet at DS:SI.
void ExtendedTransfer(BiosDiskState::Disk& d, Registers& r, uint8_t function, std::vector<uint8_t>& seen) {
    uint8_t* packet = ResolveFar(r.ds, r.si, 16);
    if (!packet) return Fail(r, cInvalidFunction);
    seen.assign(packet, packet + 16);
    if (function == 0x43 && Low(r.ax) > 2) return Fail(r, cInvalidFunction);
    const uint32_t count = GetWord(packet + 2);
    const uint16_t offset = GetWord(packet + 4), segment = GetWord(packet + 6);
    const uint64_t lba = GetLong(packet + 8) | (static_cast<uint64_t>(GetLong(packet + 12)) << 32);
    if (packet[0] < 16 || count > 127 || (offset == 0xFFFF && segment == 0xFFFF)) {
        PutWord(packet + 2, 0);
        return Fail(r, cInvalidFunction);
    }
    if (lba + count > d.sectors) {
        PutWord(packet + 2, 0);
        return Fail(r, cSectorNotFound);
    }
    if (function == 0x42 || function == 0x43) {
        uint8_t* data = ResolveFar(segment, offset, count * cSector);
        if (!data) {
            PutWord(packet + 2, 0);
            return Fail(r, cDmaBoundary);
        }
        if (uint8_t status = Transfer(d, function == 0x43, lba, count, data)) {
            PutWord(packet + 2, 0);
            return Fail(r, status);
        }
    }
    Succeed(r);
}

// 48h: the result buffer at DS:SI, its size word set by the caller.
void ExtendedParameters(BiosDiskState::Disk& d, Registers& r) {
    uint8_t* size = ResolveFar(r.ds, r.si, 2);
    if (!size || GetWord(size) < 26) return Fail(r, cInvalidFunction);
    uint8_t* b = ResolveFar(r.ds, r.si, 26);
    if (!b) return Fail(r, cInvalidFunction);
    PutWord(b, 26);
    PutWord(b + 2, 0x0002);   // the CHS fields are valid
    PutLong(b + 4, d.geometry.cylinders);
    PutLong(b + 8, d.geometry.heads);
    PutLong(b + 12, d.geometry.sectorsPerTrack);
    PutLong(b + 16, d.sectors);
    PutLong(b + 20, 0);
    PutWord(b + 24, cSector);
    Succeed(r);
}

void DriveParameters(BiosDiskState& s, BiosDiskState::Disk& d, Registers& r) {
    const uint32_t maxCyl = d.geometry.cylinders ? d.geometry.cylinders - 1u : 0;
    const uint32_t maxHead = d.geometry.heads ? d.geometry.heads - 1u : 0;
    r.ax = 0;
    r.bx = Pair(High(r.bx), 0);
    r.cx = Pair(static_cast<uint8_t>(maxCyl), static_cast<uint8_t>(d.geometry.sectorsPerTrack | ((maxCyl >> 2) & 0xC0)));
    r.dx = Pair(static_cast<uint8_t>(maxHead), static_cast<uint8_t>(DriveCount(s)));
    r.carry = false;
}

void Dispatch(BiosDiskState& s, Registers& r, std::vector<uint8_t>& packet) {
    const uint8_t function = High(r.ax);
    const uint8_t drive = Low(r.dx);
    const bool reset = function == 0x00 || function == 0x0D;
    std::deque<uint8_t>& queue = reset ? s.resetFaults : s.faults;
    if (function == 0x01) {
        r.ax = Pair(s.lastStatus, 0);
        r.carry = s.lastStatus != 0;
        return;
    }
    if (!queue.empty()) {
        uint8_t code = queue.front();
        queue.pop_front();
        // A failed extended transfer reports that it moved no blocks.
        if (function >= 0x42 && function <= 0x47) {
            if (uint8_t* p = ResolveFar(r.ds, r.si, 16)) {
                packet.assign(p, p + 16);
                PutWord(p + 2, 0);
            }
        }
        return Fail(r, code);
    }
    BiosDiskState::Disk* d = DiskFor(s, drive);
    if (!d) return Fail(r, drive < 0x80 ? cTimeout : cInvalidFunction);
    switch (function) {
        case 0x00:
        case 0x0D: return Succeed(r);
        case 0x02: return ChsTransfer(*d, r, false);
        case 0x03: return ChsTransfer(*d, r, true);
        case 0x08: return DriveParameters(s, *d, r);
        case 0x41:
            if (r.bx != 0x55AA) return Fail(r, cInvalidFunction);
            r.ax = Pair(0x01, Low(r.ax));   // version 1.x
            r.bx = 0xAA55;
            r.cx = 0x0001;                  // the extended disk access functions
            r.carry = false;
            return;
        case 0x42:
        case 0x43:
        case 0x44:
        case 0x47: return ExtendedTransfer(*d, r, function, packet);
        case 0x48: return ExtendedParameters(*d, r);
        default: return Fail(r, cInvalidFunction);
    }
}

}  // namespace

void Int13(Registers& r) {
    BiosDiskState& s = State();
    DiskCall call;
    call.in = r;
    Dispatch(s, r, call.packet);
    if (High(call.in.ax) != 0x01) s.lastStatus = r.carry ? High(r.ax) : 0;
    call.out = r;
    if (s.calls.size() >= 4096) s.calls.erase(s.calls.begin(), s.calls.begin() + 2048);   // bounded log
    s.calls.push_back(std::move(call));
}

const std::vector<DiskCall>& DiskCalls() { return State().calls; }

void InjectDiskFaults(int count, uint8_t code) {
    for (int i = 0; i < count; ++i) State().faults.push_back(code);
}

void InjectResetFaults(int count, uint8_t code) {
    for (int i = 0; i < count; ++i) State().resetFaults.push_back(code);
}

}  // namespace platform
