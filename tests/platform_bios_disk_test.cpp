// The virtual BIOS's fixed disks themselves: geometry of an image, the
// status codes of bad requests, buffers that do not resolve, the --disk
// option.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/toolkit.h"

namespace {

using platform::Registers;

class VirtualDiskTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override {
        // The base class goes first because Config() and Start() below build on it.
        ToolkitTest::SetUp();
        int fd = ::open("disk.img", O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Extends the empty file to 100 sectors that read as zeros. Tests rely on both facts:
        // sector 99 is the last one, and a good read turns an 'x' buffer into zeros.
        ASSERT_EQ(::ftruncate(fd, 100 * 512), 0);
        ::close(fd);
        platform::MachineConfig c = Config();
        c.disks = {{0, "disk.img"}};
        Start(c);
    }
    // Takes the registers by value, so a table entry keeps its input and the result comes back
    // separately.
    static Registers Call(Registers r) {
        platform::Interrupt(0x13, r);
        return r;
    }
};

TEST_F(VirtualDiskTest, GeometryFollowsTheImageSize) {
    struct Case { uint32_t sectors; uint16_t cylinders, heads, spt; };
    // Below 63 sectors the track is as long as the image. After that tracks have 63 sectors, and
    // what does not fill one is out of reach: 100 sectors give one track. Images of 16 * 63 = 1008
    // sectors and more get 16 heads, until the cylinders would pass 1024; then the heads grow, so
    // 1025 * 1008 sectors with 32 heads give 512 cylinders. 1024 by 255 by 63 is the limit for
    // anything larger.
    const Case cases[] = {
        {1, 1, 1, 1},           {62, 1, 1, 62},           {100, 1, 1, 63},
        {1008, 1, 16, 63},      {2 * 1008 + 5, 2, 16, 63}, {1024 * 1008, 1024, 16, 63},
        {1025 * 1008, 512, 32, 63}, {16450560, 1024, 255, 63}, {40000000, 1024, 255, 63},
    };
    for (const Case& c : cases) {
        const platform::DiskGeometry g = platform::GeometryForSectors(c.sectors);
        EXPECT_EQ(g.cylinders, c.cylinders) << c.sectors;
        EXPECT_EQ(g.heads, c.heads) << c.sectors;
        EXPECT_EQ(g.sectorsPerTrack, c.spt) << c.sectors;
    }
}

TEST_F(VirtualDiskTest, BadRequestsGetTheirStatusCodes) {
    // Room for four sectors; the cases on buffer size count on these 2048 bytes.
    std::string text(4 * 512, 'x');
    int16_t error = 0;
    const uint16_t seg = platform::DataSegment(), off = platform::TextOffset(text, error);
    ASSERT_EQ(error, 0);
    struct Case { const char* what; Registers in; uint8_t status; };
    // For a read, ax holds function 02h and the sector count, cx the cylinder and the sector, dx
    // the head and the drive. Sectors count from 1, cylinders and heads from 0, and fixed disks
    // from 80h.
    auto regs = [](uint16_t ax, uint16_t cx, uint16_t dx, uint16_t es, uint16_t bx) {
        Registers r;
        r.ax = ax; r.cx = cx; r.dx = dx; r.es = es; r.bx = bx;
        return r;
    };
    // The image has one cylinder and one head, so 1 is already too high for either. Five sectors
    // need 2560 bytes where the text has 2048, and at offset 1537 only 511 are left, one short of
    // a sector.
    const Case cases[] = {
        {"a good read", regs(0x0201, 0x0001, 0x0080, seg, off), 0x00},
        {"an unknown function", regs(0x2501, 0x0001, 0x0080, seg, off), 0x01},
        {"a missing fixed disk", regs(0x0201, 0x0001, 0x0081, seg, off), 0x01},
        {"a floppy drive", regs(0x0201, 0x0001, 0x0000, seg, off), 0x80},
        {"no sectors", regs(0x0200, 0x0001, 0x0080, seg, off), 0x01},
        {"sector 0", regs(0x0201, 0x0000, 0x0080, seg, off), 0x04},
        {"a head beyond the disk", regs(0x0201, 0x0001, 0x0180, seg, off), 0x04},
        {"a cylinder beyond the disk", regs(0x0201, 0x0101, 0x0080, seg, off), 0x04},
        {"past the last sector", regs(0x0202, 0x003F, 0x0080, seg, off), 0x04},   // 63 of 63, and one more
        {"a buffer in no text", regs(0x0201, 0x0001, 0x0080, 0x1234, 0), 0x09},
        {"more than the text holds", regs(0x0205, 0x0001, 0x0080, seg, off), 0x09},
        {"the end of the text", regs(0x0201, 0x0001, 0x0080, seg, static_cast<uint16_t>(off + 1537)), 0x09},
        {"no extensions signature", regs(0x4100, 0, 0x0080, 0, 0x1234), 0x01},
    };
    for (const Case& c : cases) {
        const Registers out = Call(c.in);
        EXPECT_EQ(out.carry, c.status != 0) << c.what;
        EXPECT_EQ(platform::High(out.ax), c.status) << c.what;
        // 01h gives the status of the last call.
        Registers last;
        // Function 01h has to follow the tested call directly, since any other call would replace
        // the status it returns.
        last.ax = 0x0100;
        last.dx = 0x0080;
        EXPECT_EQ(platform::High(Call(last).ax), c.status) << c.what;
    }
    // The first sector became zeros and the other 1536 bytes are untouched, so failed reads must
    // not write even a part of their data.
    EXPECT_EQ(text, std::string(4 * 512, '\0').replace(512, 1536, std::string(1536, 'x')))
        << "only the good read wrote into the text";
}

TEST_F(VirtualDiskTest, ExtendedCallsCheckTheirPacket) {
    std::string text(512, 'x'), packet(16, '\0');
    int16_t error = 0;
    const uint16_t seg = platform::DataSegment();
    const uint16_t bufferOff = platform::TextOffset(text, error);
    const uint16_t packetOff = platform::TextOffset(packet, error);
    auto make = [&](uint8_t size, uint16_t count, uint32_t lba) {
        // Refilled at the same length because packetOff was taken from this string earlier; a
        // string that moved would leave the offset pointing elsewhere.
        packet.assign(16, '\0');
        packet[0] = static_cast<char>(size);
        packet[2] = static_cast<char>(count);
        packet[3] = static_cast<char>(count >> 8);
        packet[4] = static_cast<char>(bufferOff);
        packet[5] = static_cast<char>(bufferOff >> 8);
        packet[6] = static_cast<char>(seg);
        packet[7] = static_cast<char>(seg >> 8);
        // The block number is little-endian from byte 8. The upper four of its eight bytes stay
        // zero.
        for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<char>(lba >> (8 * i));
    };
    struct Case { const char* what; uint8_t size; uint16_t count; uint32_t lba; uint16_t si; uint8_t status; };
    // Block 99 is the last of the 100, so 100 is the first one beyond. The short packet differs in
    // its size byte alone, and two blocks need 1024 bytes where the text has 512.
    const Case cases[] = {
        {"a good read", 16, 1, 99, packetOff, 0x00},
        {"a short packet", 15, 1, 0, packetOff, 0x01},
        {"a packet in no text", 16, 1, 0, 0x0002, 0x01},
        {"beyond the disk", 16, 1, 100, packetOff, 0x04},
        {"more than 127 blocks", 16, 128, 0, packetOff, 0x01},
        {"more than the buffer", 16, 2, 0, packetOff, 0x09},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since a failed call changes the count inside the packet.
        make(c.size, c.count, c.lba);
        Registers r;
        // Function 42h reads through a packet at DS:SI instead of taking the address from cx and
        // dx.
        r.ax = 0x4200;
        r.dx = 0x0080;
        r.ds = seg;
        r.si = c.si;
        const Registers out = Call(r);
        EXPECT_EQ(platform::High(out.ax), c.status) << c.what;
        // A failed call says that no blocks were moved.
        if (c.status != 0 && c.si == packetOff) {
            EXPECT_EQ(packet[2], 0) << c.what;
        }
    }
}

TEST_F(VirtualDiskTest, TheDiskOptionNamesWhatIsWrong) {
    int fd = ::open("tiny.img", O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    std::filesystem::create_directory("dir.img");
    struct Case { std::vector<const char*> args; const char* error; };
    // Both spellings are tried, and only the first = of "--disk=0=disk.img" belongs to the option.
    // Messages use the form with a space. A disk number may be given once, but the same image may
    // serve two numbers, and the numbers may leave gaps, as 0 and 3 do.
    const Case cases[] = {
        {{"--disk", "0=missing.img"}, "--disk 0=missing.img: missing.img is not a readable image file"},
        {{"--disk", "0=dir.img"}, "--disk 0=dir.img: dir.img is not a readable image file"},
        {{"--disk", "1=tiny.img"}, "--disk 1=tiny.img: tiny.img is smaller than one sector (512 bytes)"},
        {{"--disk", "4=disk.img"}, "--disk 4=disk.img: expected N=FILE with N 0 to 3"},
        {{"--disk=0=disk.img", "--disk", "0=disk.img"}, "--disk 0=disk.img: disk 0 given twice"},
        {{"--disk", "0=disk.img", "--disk=3=disk.img"}, ""},
    };
    for (const Case& c : cases) {
        // ParseOptions expects the program's name first, as main gets it.
        std::vector<const char*> argv = {"tarvinox"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        platform::Options options;
        std::string error;
        const bool ok = platform::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        // An empty message in the table stands for options that must be accepted.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.error;
        EXPECT_EQ(error, c.error);
        if (ok) {
            // The accepted case names two disks, so both spellings must have added one.
            EXPECT_EQ(options.config.disks.size(), 2u);
        }
    }
}

}  // namespace
