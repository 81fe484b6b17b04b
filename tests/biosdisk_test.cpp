// The BIOS disk services on the virtual fixed disks: argument checks,
// retries with resets, register and packet layout, drive queries, error
// texts and transfers that reach the image file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "biosdisk/biosdisk.h"
#include "general/far_address.h"
#include "tests/support/toolkit.h"

using namespace biosdisk;

namespace {

// Runs the disk procedures against virtual drives backed by sparse image files and checks both
// ends of each path. A typical case builds an image, starts a machine that maps drive numbers to
// files, points a DiskBuffer at a string and calls a procedure. It then looks at the returned
// status, the string, the logged BIOS registers and packets, or the bytes in the file. The call
// log belongs to the platform and begins anew with each machine, so a case must start its machine
// before the calls it wants to count.
constexpr int64_t cSector = 512;

// A fixture with disk images in the case's own directory.
class BiosDiskTest : public testing_support::ToolkitTest {
protected:
    // Creates image `file` of `sectors` sectors (sparse), sector k filled
    // with the byte k & 0xFF, and starts a machine with it as drive 80h+n.
    void Image(const std::string& file, int64_t sectors, bool fill = true) {
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Extending the emptied file makes every sector read as zeros without storing them, which
        // keeps a disk of hundreds of cylinders cheap. A failed ASSERT here leaves only this
        // helper; the calling test carries on.
        ASSERT_EQ(::ftruncate(fd, sectors * cSector), 0);
        if (fill) {
            // At most the first 300 sectors get their pattern, and later ones stay zero. The
            // pattern byte repeats after 256 sectors, so sector 256 holds 00h just as sector 0
            // does. A test that tells sectors apart by content should stay below that.
            for (int64_t k = 0; k < std::min<int64_t>(sectors, 300); ++k) {
                std::string bytes(cSector, static_cast<char>(k & 0xFF));
                ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), k * cSector), cSector);
            }
        }
        ::close(fd);
    }
    // Each pair is a drive index and an image file: index 0 answers as drive 80h, 1 as 81h, 2 as
    // 82h. An empty list gives a machine without disks, on which BIOS calls are still logged but
    // transfers fail.
    void StartWith(const std::vector<std::pair<int, std::string>>& disks) {
        platform::MachineConfig c = Config();
        c.disks = disks;
        Start(c);
    }
    // Opens the file anew on each call, so it sees what a transfer really left in the image rather
    // than what the machine reports. The string starts as zeros, so a read past the end of the
    // file yields trailing zero bytes and no error.
    static std::string FileBytes(const std::string& file, int64_t offset, size_t count) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(offset);
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        return bytes;
    }
    // Hands out the live log, not a copy. A reference to one of its entries is good only until the
    // log grows or a new machine is started.
    static const std::vector<platform::DiskCall>& Calls() { return platform::DiskCalls(); }
    // The BIOS functions called, as AH values.
    static std::vector<int> Functions() {
        std::vector<int> out;
        // Keeps the order of the calls, so comparing with a list of numbers checks the sequence of
        // transfers and resets as well as their count. AX = 0202h, a read of two sectors, becomes
        // 02h.
        for (const auto& c : Calls()) out.push_back(platform::High(c.in.ax));
        return out;
    }
};

// ---------------------------------------------------------------- argument checks

struct CheckCase {
    // The fields stand in the order in which the sector procedures take them; length becomes the
    // length of the DiskBuffer.
    int16_t drive, cyl, head, sector, count;
    int32_t length;
    const char* condition;   // nullptr: every check passes
};

// Rows that break several rules at once pin down the order: drive, cylinder, sector, head, then
// buffer length. With cylinder 1024, head 255, sector 0 and a buffer of 0 bytes for 2 sectors,
// drive 84h must still be reported for the drive; with drive 80h the same values are reported for
// the cylinder. Sector is tested before head, although head comes first in the argument list.
TEST_F(BiosDiskTest, SectorTransfersCheckTheirArgumentsInOrder) {
    // The drive rows cover both number ranges: 84h and 04h each give 4 after the mask, one above
    // the limit of 3. The length rows are one byte short: 511 of 512 for one sector, 1535 of 1536
    // for three.
    const CheckCase cases[] = {
        {0x84, 0, 0, 1, 1, 512, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3"},
        {0x04, 0, 0, 1, 1, 512, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3"},
        {0x84, 1024, 255, 0, 2, 0, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3"},
        {0x80, 1024, 0, 1, 1, 512, "cyl < 0 OR cyl > 1023"},
        {0x80, -1, 0, 1, 1, 512, "cyl < 0 OR cyl > 1023"},
        {0x80, 1024, 255, 0, 2, 0, "cyl < 0 OR cyl > 1023"},
        {0x80, 0, 0, 0, 1, 512, "sector < 1 OR sector > 63"},
        {0x80, 0, 0, 64, 1, 512, "sector < 1 OR sector > 63"},
        {0x80, 0, 255, 0, 2, 0, "sector < 1 OR sector > 63"},
        {0x80, 0, 255, 1, 1, 512, "head < 0 OR head > 254"},
        {0x80, 0, -1, 1, 1, 512, "head < 0 OR head > 254"},
        {0x80, 0, 255, 1, 2, 0, "head < 0 OR head > 254"},
        {0x80, 0, 0, 1, 1, 511, "buffer.length < 512& * sectorCount"},
        {0x80, 0, 0, 1, 3, 1535, "buffer.length < 512& * sectorCount"},
    };
    for (const char* procedure : {"ReadSector", "WriteSector"}) {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(std::string(procedure) + " " + c.condition);
            // A new machine for every row, so the empty log checked below speaks for this row
            // alone.
            StartWith({});
            CheckCase a = c;
            // The fields are segment, offset and length. The zero address does no harm because the
            // checks must stop the call before the buffer is used.
            DiskBuffer buffer{0, 0, a.length};
            // A BIOS status is a single byte, so -7 can never be a real one; finding it afterwards
            // shows that status was not assigned.
            int16_t status = -7;
            ExpectAssertion(
                [&] {
                    // The loop variable is a plain char pointer, so it is wrapped in a string to
                    // compare the text and not the addresses.
                    if (std::string(procedure) == "ReadSector")
                        ReadSector(a.drive, a.cyl, a.head, a.sector, a.count, buffer, status);
                    else
                        WriteSector(a.drive, a.cyl, a.head, a.sector, a.count, buffer, status);
                },
                procedure, c.condition, "BIOSDISK");
            EXPECT_TRUE(Calls().empty());   // no BIOS call after a failed check
            EXPECT_EQ(status, -7);
        }
    }
}

// The opposite of the case above: 1023, 254 and 63 are the highest values allowed, a count of 0
// needs a buffer of 0 bytes, and 180h masks to drive 0. Each call must get through to the BIOS and
// bring back some status.
TEST_F(BiosDiskTest, ArgumentsAtTheLimitsPassTheChecks) {
    // Drive 83h exists nowhere, so the BIOS answers; no check fails.
    const CheckCase cases[] = {
        {0x83, 1023, 254, 63, 1, 512, nullptr},
        {0x03, 0, 0, 1, 1, 512, nullptr},
        {0x80, 0, 0, 1, 0, 0, nullptr},
        {0x180, 0, 0, 1, 1, 512, nullptr},   // only the low 7 bits are checked
    };
    for (const CheckCase& c : cases) {
        StartWith({});
        CheckCase a = c;
        DiskBuffer buffer{0, 0, a.length};
        int16_t status = -7;
        // Run gives -1 when the body returns normally; a body that ends the program yields its
        // exit code instead, as in the overflow cases further down.
        EXPECT_EQ(Run([&] { ReadSector(a.drive, a.cyl, a.head, a.sector, a.count, buffer, status); }), -1);
        EXPECT_NE(status, -7);
        EXPECT_FALSE(Calls().empty());
        EXPECT_FALSE(std::filesystem::exists("errorlog.bas"));
    }
}

// The order here is drive, start block, buffer length. Drive 87h with start -1 and an empty buffer
// breaks all three rules and must be reported for the drive; with drive 80h the same kind of row
// is reported for the start block.
TEST_F(BiosDiskTest, ExtendedTransfersCheckTheirArgumentsInOrder) {
    struct Case {
        int16_t drive;
        int32_t start, count, length;
        const char* condition;
    };
    // The last row needs 512 * 100000 = 51200000 bytes and offers one less. The product is far
    // beyond 16 bits, so the row also requires the length check to be computed in 32 bits.
    const Case cases[] = {
        {0x84, 0, 1, 512, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3"},
        {0x87, -1, 2, 0, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3"},
        {0x80, -1, 1, 512, "startBlock& < 0"},
        {0x80, -1, 2, 0, "startBlock& < 0"},
        {0x80, 0, 1, 511, "buffer.length < 512& * blockCount&"},
        {0x80, 0, 100000, 51199999, "buffer.length < 512& * blockCount&"},
    };
    for (const char* procedure : {"Int13ExtExtendedRead", "Int13ExtExtendedWrite"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(procedure) + " " + c.condition);
            StartWith({});
            Case a = c;
            DiskBuffer buffer{0, 0, a.length};
            int16_t status = -7;
            ExpectAssertion(
                [&] {
                    if (std::string(procedure) == "Int13ExtExtendedRead")
                        Int13ExtExtendedRead(a.drive, a.start, a.count, buffer, status);
                    else
                        Int13ExtExtendedWrite(a.drive, a.start, a.count, buffer, status);
                },
                procedure, c.condition, "BIOSDISK");
            EXPECT_TRUE(Calls().empty());
        }
    }
}

// The order is cylinder, sector, head, again with sector before head. Sectors count from 1 up to
// and including the sectors per track, while heads count from 0, so head 16 of 16 is already out
// of range.
TEST_F(BiosDiskTest, LbaChecksItsArgumentsInOrder) {
    struct Case {
        int32_t cyl, head, sector, heads, spt;
        const char* condition;
    };
    const Case cases[] = {
        {-1, 0, 1, 16, 63, "cyl& < 0"},
        {-1, 16, 0, 16, 63, "cyl& < 0"},
        {0, 0, 0, 16, 63, "sector& < 1 OR sector& > sectorsPerTrack&"},
        {0, 0, 64, 16, 63, "sector& < 1 OR sector& > sectorsPerTrack&"},
        {0, 16, 64, 16, 63, "sector& < 1 OR sector& > sectorsPerTrack&"},
        {0, 16, 1, 16, 63, "head& < 0 OR head& >= heads&"},
        {0, -1, 1, 16, 63, "head& < 0 OR head& >= heads&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        Case a = c;
        ExpectAssertion([&] { Lba(a.cyl, a.head, a.sector, a.heads, a.spt); }, "Lba", c.condition, "BIOSDISK");
    }
}

// ---------------------------------------------------------------- conversions

TEST_F(BiosDiskTest, LbaAndLbaToChsConvertBothWays) {
    struct Case { int32_t cyl, head, sector, heads, spt, lba; };
    // The block address is (cyl * heads + head) * sectors per track + sector - 1. For 300, 5, 7 on
    // 16 heads and 63 sectors: 300 * 16 + 5 = 4805 tracks, times 63 is 302715, plus 6 gives
    // 302721. Cylinder 0, head 15, sector 63 gives 1007, directly before the 1008 of cylinder 1.
    const Case cases[] = {
        {0, 0, 1, 16, 63, 0},        {1, 0, 1, 16, 63, 1008},      {0, 15, 63, 16, 63, 1007},
        {1023, 15, 63, 16, 63, 1032191}, {300, 5, 7, 16, 63, 302721}, {2, 1, 1, 255, 63, 32193},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.lba);
        EXPECT_EQ(Lba(c.cyl, c.head, c.sector, c.heads, c.spt), c.lba);
        int32_t cyl = -1, head = -1, sector = -1;
        // Takes the block address apart again with the same geometry. The three results come first
        // in the argument list, and their start value -1 matches no expected one.
        LbaToChs(cyl, head, sector, c.lba, c.heads, c.spt);
        EXPECT_EQ(cyl, c.cyl);
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(sector, c.sector);
    }
}

TEST_F(BiosDiskTest, LbaBeyondALongIsAnOverflow) {
    // All arguments pass the checks, so only the arithmetic can fail: 2000000 * 255 = 510000000
    // tracks still fits in 32 bits, but times 63 sectors it is 32130000000, far above 2147483647.
    int32_t cyl = 2000000, head = 0, sector = 1, heads = 255, spt = 63;
    KeyAtOnce host;
    platform::SetHost(&host);
    EXPECT_EQ(Run([&] { Lba(cyl, head, sector, heads, spt); }), platform::cExitFatalError);
    // The host is a local object, so it is unhooked before it goes out of scope. Nothing between
    // the two SetHost calls may leave the test early.
    platform::SetHost(nullptr);
    EXPECT_NE(platform::SnapshotText().find("Overflow"), std::string::npos);
}

TEST_F(BiosDiskTest, LbaToChsWithoutAGeometryEndsWithTheRuntimeError) {
    // No check of its own: a zero or oversized geometry is the language's
    // runtime error, never a crash.
    struct Case { int32_t lba, heads, spt; const char* message; };
    // The two overflow rows differ in kind: 65536 * 65536 is 2^32, too large as a product, while
    // INT32_MIN divided by -1 would be 2147483648, one more than the type can hold.
    const Case cases[] = {
        {1008, 0, 63, "Division by zero"},
        {1008, 16, 0, "Division by zero"},
        {1008, 65536, 65536, "Overflow"},
        {INT32_MIN, -1, 1, "Overflow"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.message);
        // The previous row ended its program with a runtime error, so each row needs a new machine
        // and a new screen for the message check.
        Start(Config());
        KeyAtOnce host;
        platform::SetHost(&host);
        int32_t cyl = -7, head = -7, sector = -7;
        EXPECT_EQ(Run([&] { LbaToChs(cyl, head, sector, c.lba, c.heads, c.spt); }), platform::cExitFatalError);
        platform::SetHost(nullptr);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; whatever follows the module name on the row is left open.
        EXPECT_EQ(testing_support::ScreenRow(1).rfind(std::string(c.message) + " in module BIOSDISK", 0), 0u)
            << testing_support::ScreenRow(1);
        // The error has to strike before the first result is assigned, so the caller's cylinder
        // keeps its old value.
        EXPECT_EQ(cyl, -7);
    }
}

// ---------------------------------------------------------------- error texts

TEST_F(BiosDiskTest, BiosErrorTextCoversTheTableAndUnknownCodes) {
    struct Case { int16_t code; const char* text; };
    // Besides the known codes, the rows fix how unknown ones are printed: as hexadecimal of the
    // whole 16-bit value, without leading zeros. 10Eh must not be cut down to the known 0Eh, and
    // -1 appears as FFFFh.
    const Case cases[] = {
        {0x00, "No error"},
        {0x01, "BIOS error invalid function"},
        {0x02, "BIOS error address mark not found"},
        {0x03, "BIOS error write protect"},
        {0x04, "BIOS error sector not found"},
        {0x05, "BIOS error reset failed"},
        {0x06, "BIOS error change line active"},
        {0x07, "BIOS error bad parameter"},
        {0x08, "BIOS error DMA overrun"},
        {0x09, "BIOS error DMA boundary"},
        {0x0A, "BIOS error bad sector"},
        {0x0B, "BIOS error bad track"},
        {0x0C, "BIOS error media type not found"},
        {0x0D, "BIOS error invalid number of sectors"},
        {0x0E, "BIOS error control data address mark not found"},
        {0x0F, "BIOS error DMA arbitration level out of range"},
        {0x10, "BIOS error CRC or ECC on read"},
        {0x11, "BIOS error corrected data"},
        {0x20, "BIOS error controller failure"},
        {0x31, "BIOS error no media in drive"},
        {0x40, "BIOS error seek failed"},
        {0x80, "BIOS error timeout"},
        {0xAA, "BIOS error drive not ready"},
        {0xB0, "BIOS error volume not locked in drive"},
        {0xB1, "BIOS error volume locked in drive"},
        {0xB2, "BIOS error volume not removable"},
        {0xB3, "BIOS error volume in use"},
        {0xB4, "BIOS error lock count exceeded"},
        {0xB5, "BIOS error eject request failed"},
        {0xBB, "BIOS error undefined"},
        {0xCC, "BIOS error write fault"},
        {0xE0, "BIOS error status"},
        {0xFF, "BIOS error sense failed"},
        {0x55, "Unexpected BIOS error 55h"},
        {0x12, "Unexpected BIOS error 12h"},
        {0x0E + 0x100, "Unexpected BIOS error 10Eh"},
        {0x7, "BIOS error bad parameter"},
        {-1, "Unexpected BIOS error FFFFh"},
        {0xAB, "Unexpected BIOS error ABh"},
    };
    for (const Case& c : cases) EXPECT_EQ(BiosErrorText(c.code), c.text) << c.code;
}

// ---------------------------------------------------------------- retries

TEST_F(BiosDiskTest, RetriesWithResetsAndReportsTheLastStatus) {
    Image("a.img", 2048);
    struct Case {
        // Status codes for successive failing transfers and for successive failing resets; a call
        // that finds no code left runs normally.
        std::vector<uint8_t> faults, resetFaults;
        int16_t drive;
        int16_t status;
        std::vector<int> functions;
    };
    // In the function lists 02h is the read, 0Dh the fixed-disk reset and 00h the plain reset. A
    // transfer is tried at most four times with a reset between tries, so the longest list has
    // four reads and three resets, and no reset follows the last failure.
    const Case cases[] = {
        // No failure: one call.
        {{}, {}, 0x80, 0, {0x02}},
        // Fails once, then succeeds: one fixed-disk reset in between.
        {{0x10}, {}, 0x80, 0, {0x02, 0x0D, 0x02}},
        // Four failures: the status of the last one.
        {{0x10, 0x04, 0x20, 0xAA}, {}, 0x80, 0xAA, {0x02, 0x0D, 0x02, 0x0D, 0x02, 0x0D, 0x02}},
        // A fifth fault is never reached.
        {{0x10, 0x10, 0x10, 0x40, 0x11}, {}, 0x80, 0x40, {0x02, 0x0D, 0x02, 0x0D, 0x02, 0x0D, 0x02}},
        // A failing reset ends the retries with its own status.
        {{0x10}, {0x05}, 0x80, 0x05, {0x02, 0x0D}},
        // A floppy drive is reset with the plain reset; none answers here.
        {{}, {}, 0x00, 0x80, {0x02, 0x00}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        StartWith({{0, "a.img"}});
        // Injected one at a time because each failure carries its own code. They are used up in
        // this order, which is how the third row can tell the fourth status, AAh, from the earlier
        // ones.
        for (uint8_t code : c.faults) platform::InjectDiskFaults(1, code);
        for (uint8_t code : c.resetFaults) platform::InjectResetFaults(1, code);
        std::string text(512, 'x');
        DiskBuffer buffer;
        // Ties the buffer to the string's own storage, so a read lands directly in text. The
        // string has to outlive the transfer and must not be resized while the buffer refers to
        // it.
        general::SetBufferToString(buffer, text);
        int16_t drive = c.drive, cyl = 0, head = 0, sector = 3, count = 1, status = -7;
        ReadSector(drive, cyl, head, sector, count, buffer, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Functions(), c.functions);
        // Cylinder 0, head 0, sector 3 is block 2, which the image fills with 02h. The comparison
        // works both ways: success must deliver that pattern, and failure must not.
        EXPECT_EQ(text == std::string(512, '\x02'), c.status == 0);
    }
}

TEST_F(BiosDiskTest, ExtendedTransfersRetryWithTheWholeBlockCount) {
    // A failed extended call leaves "no blocks moved" in the packet; the
    // repeat must still ask for every block.
    Image("a.img", 2048);
    StartWith({{1, "a.img"}});
    // Two failures with the same code leave the third try to succeed, which gives the three
    // packets examined below.
    platform::InjectDiskFaults(2, 0x10);
    std::string text(3 * 512, 'x');
    DiskBuffer buffer;
    general::SetBufferToString(buffer, text);
    int16_t drive = 0x81, status = -7;
    int32_t start = 5, count = 3;
    Int13ExtExtendedRead(drive, start, count, buffer, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Functions(), (std::vector<int>{0x42, 0x0D, 0x42, 0x0D, 0x42}));
    EXPECT_EQ(text, std::string(512, '\x05') + std::string(512, '\x06') + std::string(512, '\x07'));
    for (const auto& call : Calls())
        if (platform::High(call.in.ax) == 0x42) {
            // Byte 2 is the low byte of the block count. The log keeps the packet as it was when
            // the call was made, so each of the three tries has to show 3 here.
            EXPECT_EQ(call.packet.at(2), 3);
        }

    // Four failures of the extended write: the last status, nothing written.
    StartWith({{1, "a.img"}});
    // One code for each of the four tries; the last, CCh, is the one that must be reported.
    for (uint8_t code : {0x10, 0x20, 0x40, 0xCC}) platform::InjectDiskFaults(1, code);
    general::SetBufferToString(buffer, text);
    Int13ExtExtendedWrite(drive, start, count, buffer, status);
    EXPECT_EQ(status, 0xCC);
    EXPECT_EQ(FileBytes("a.img", 5 * 512, 512), std::string(512, '\x05'));
}

// ---------------------------------------------------------------- registers and packet

TEST_F(BiosDiskTest, CylindersAbove255TravelInTheTopBitsOfCl) {
    StartWith({});
    struct Case { int16_t cyl, sector; uint16_t cx; };
    // CH takes the low eight bits of the cylinder, and CL holds the sector in bits 0 to 5 with
    // cylinder bits 8 and 9 above it. Cylinder 300 is 12Ch, so CH = 2Ch, and CL = 40h + 7 = 47h
    // for sector 7: CX = 2C47h.
    const Case cases[] = {
        {0, 1, 0x0001},   {255, 63, 0xFF3F}, {256, 1, 0x0041}, {300, 7, 0x2C47},
        {767, 63, 0xFFBF}, {768, 2, 0x00C2}, {1023, 63, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cyl);
        StartWith({});
        std::string text(1024, '\0');
        DiskBuffer buffer;
        general::SetBufferToString(buffer, text);
        // There is no drive 82h on this machine, so the read fails, but the registers are logged
        // all the same. FEh is 254, the highest head the checks let through, and shows up in DH
        // above the drive number in DL.
        int16_t drive = 0x82, cyl = c.cyl, head = 0xFE, sector = c.sector, count = 2, status = 0;
        ReadSector(drive, cyl, head, sector, count, buffer, status);
        // The first entry is the read itself; after it come the resets and repeats that a failing
        // drive brings about.
        const platform::Registers& in = Calls().at(0).in;
        EXPECT_EQ(in.cx, c.cx);
        EXPECT_EQ(in.ax, 0x0202);
        EXPECT_EQ(in.dx, 0xFE82);
        EXPECT_EQ(in.es, platform::DataSegment());
        // The offset is compared as an unsigned 16-bit pattern, since a buffer in the upper half
        // of the segment could otherwise differ by sign alone.
        EXPECT_EQ(in.bx, static_cast<uint16_t>(buffer.offset));
    }
}

TEST_F(BiosDiskTest, ChsAddressesAbove255CylindersReachTheRightSectors) {
    // 16 heads and 63 sectors per track, 400 cylinders (a sparse image).
    Image("big.img", 400LL * 16 * 63, false);
    StartWith({{0, "big.img"}});
    // The highest cylinder, 399 (18Fh), comes back with its bits 8 and 9 in CL.
    DriveParameters dp;
    int16_t drive0 = 0x80, queried = -7;
    GetDriveParameters(dp, drive0, queried);
    ASSERT_EQ(queried, 0);
    // The BIOS reports the highest cylinder, counted from 0. 18Fh gives CH = 8Fh, and CL = 40h for
    // bit 8 plus 3Fh for 63 sectors = 7Fh. The procedure adds one to arrive at 400 cylinders.
    EXPECT_EQ(platform::High(Calls().back().out.cx), 0x8F);
    EXPECT_EQ(platform::Low(Calls().back().out.cx), 0x7F);
    EXPECT_EQ(dp.cylinders, 400);
    EXPECT_EQ(dp.heads, 16);
    EXPECT_EQ(dp.sectorsPerTrack, 63);
    std::string out(2 * 512, '\0');
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(i * 7 + 3);
    DiskBuffer buffer;
    general::SetBufferToString(buffer, out);
    int16_t drive = 0x80, cyl = 300, head = 5, sector = 7, count = 2, status = -7;
    WriteSector(drive, cyl, head, sector, count, buffer, status);
    ASSERT_EQ(status, 0);
    int32_t c = 300, h = 5, s = 7, heads = 16, spt = 63;
    const int32_t lba = Lba(c, h, s, heads, spt);
    // Block 302721 begins at byte 154993152 of the image. Reading there directly ties the packed
    // cylinder bits to a place in the file, so a lost bit 8, which would turn cylinder 300 into
    // 44, shows up.
    EXPECT_EQ(FileBytes("big.img", lba * cSector, out.size()), out);

    // Read back through the extensions at the same block address.
    std::string in(2 * 512, 'x');
    // The buffer must be pointed at the new string first, or the read would go back into the data
    // it is to be compared with.
    general::SetBufferToString(buffer, in);
    int32_t start = lba, blocks = 2;
    Int13ExtExtendedRead(drive, start, blocks, buffer, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(in, out);
}

TEST_F(BiosDiskTest, TheDiskAddressPacketHasThePublishedLayout) {
    Image("a.img", 64);
    StartWith({{1, "a.img"}});
    std::string text(4 * 512, '\0');
    // The length is exactly 512 times the full 32-bit count, so the length check passes even
    // though the packet carries only the count's low word, 2.
    DiskBuffer buffer{0x1234, 0x5678, 512 * 0x00050002};
    int16_t drive = 0x81, status = 0;
    int32_t start = 0x01020304, count = 0x00050002;   // only the low 16 bits count
    Int13ExtExtendedRead(drive, start, count, buffer, status);
    const platform::DiskCall& read = Calls().at(0);
    EXPECT_EQ(read.in.ax, 0x4200);
    EXPECT_EQ(read.in.dx, 0x0081);
    EXPECT_EQ(read.in.ds, platform::DataSegment());
    // In order: packet size 16, a zero byte, the count, the buffer's offset and then its segment,
    // and the start block as eight bytes. All are stored low byte first, so offset 5678h appears
    // as 78h 56h.
    const std::vector<uint8_t> packet = {16, 0, 0x02, 0x00, 0x78, 0x56, 0x34, 0x12,
                                         0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0};
    EXPECT_EQ(read.packet, packet);
    // The packet does not resolve to the buffer, which is no text here: the
    // BIOS refuses (block 01020304h is far beyond the disk anyway).
    EXPECT_NE(status, 0);

    // The write uses AX = 4300h: no verify.
    StartWith({{1, "a.img"}});
    // From here the buffer is a real string of four sectors, matching the count of 4, and blocks 9
    // to 12 lie inside the 64-sector image, so this write can succeed.
    general::SetBufferToString(buffer, text);
    start = 9;
    count = 4;
    Int13ExtExtendedWrite(drive, start, count, buffer, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Calls().at(0).in.ax, 0x4300);
    const std::vector<uint8_t>& p = Calls().at(0).packet;
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0], 16);
    EXPECT_EQ(p[2] | (p[3] << 8), 4);
    EXPECT_EQ(p[4] | (p[5] << 8), static_cast<uint16_t>(buffer.offset));
    EXPECT_EQ(p[6] | (p[7] << 8), platform::DataSegment());
    EXPECT_EQ(p[8], 9);
}

// ---------------------------------------------------------------- transfers

TEST_F(BiosDiskTest, WriteThenReadRoundTripsThroughTheImageFile) {
    Image("disk.img", 1000);
    const auto sizeBefore = std::filesystem::file_size("disk.img");
    StartWith({{0, "disk.img"}});
    int16_t drive = 0x80, status = -7;
    DriveParameters dp;
    // The later steps take the track length from this answer instead of assuming one, so they
    // follow whatever geometry the machine gives the image.
    GetDriveParameters(dp, drive, status);
    ASSERT_EQ(status, 0);

    std::string out(3 * 512, '\0');
    // i * 31 repeats every 256 bytes, which would make all three sectors alike. Mixing in i >> 9,
    // the sector's index 0 to 2, makes them differ, so swapped or repeated sectors are noticed.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>((i * 31) ^ (i >> 9));
    DiskBuffer buffer;
    general::SetBufferToString(buffer, out);
    // Three sectors from the last one of track 0: they run onto head 1.
    int16_t cyl = 0, head = 0, sector = dp.sectorsPerTrack, count = 3;
    WriteSector(drive, cyl, head, sector, count, buffer, status);
    ASSERT_EQ(status, 0);

    std::string in(3 * 512, 'x');
    general::SetBufferToString(buffer, in);
    ReadSector(drive, cyl, head, sector, count, buffer, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(in, out);
    EXPECT_EQ(FileBytes("disk.img", (dp.sectorsPerTrack - 1) * cSector, out.size()), out);
    // Nothing else of the file changed.
    EXPECT_EQ(FileBytes("disk.img", (dp.sectorsPerTrack - 2) * cSector, 512),
              std::string(512, static_cast<char>(dp.sectorsPerTrack - 2)));
    EXPECT_EQ(FileBytes("disk.img", (dp.sectorsPerTrack + 2) * cSector, 512),
              std::string(512, static_cast<char>(dp.sectorsPerTrack + 2)));
    EXPECT_EQ(std::filesystem::file_size("disk.img"), sizeBefore);

    // The extensions read the same sectors by block address.
    std::string viaLba(3 * 512, 'y');
    general::SetBufferToString(buffer, viaLba);
    // Block addresses count from 0 and sectors from 1, so the last sector of track 0 is block
    // sectorsPerTrack - 1.
    int32_t start = dp.sectorsPerTrack - 1, blocks = 3;
    Int13ExtExtendedRead(drive, start, blocks, buffer, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(viaLba, out);
}

TEST_F(BiosDiskTest, ATransferLongerThanTheTextIsRefusedUntouched) {
    // A negative count passes the length check (512 * -200 < length) and
    // asks the BIOS for 56 sectors (AL = 38h); the buffer is one sector long.
    Image("disk.img", 1000);
    StartWith({{0, "disk.img"}});
    std::string text(512, 'x');
    DiskBuffer buffer;
    general::SetBufferToString(buffer, text);
    int16_t drive = 0x80, cyl = 0, head = 0, sector = 1, count = -200, status = -7;
    ReadSector(drive, cyl, head, sector, count, buffer, status);
    // 09h is the code the error table calls DMA boundary. The 56 sectors would take 28672 bytes,
    // and the string behind the buffer has 512; not even the first sector may be copied.
    EXPECT_EQ(status, 0x09);
    EXPECT_EQ(text, std::string(512, 'x'));
    EXPECT_EQ(Calls().at(0).in.ax, 0x0238);
}

// ---------------------------------------------------------------- queries

TEST_F(BiosDiskTest, DriveQueriesReportTheImageGeometry) {
    // 2021 sectors: two full cylinders of 1008 and five left over. The cylinder count drops the
    // remainder, while the extended query reports all 2021.
    Image("disk.img", 2 * 16 * 63 + 5);
    // One image serves as two drives, with index 1 left vacant. The drive count must be 2, the
    // number of drives present, and not 3 from the highest index.
    StartWith({{0, "disk.img"}, {2, "disk.img"}});
    int16_t drive = 0x80, status = -7;
    DriveParameters dp;
    GetDriveParameters(dp, drive, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dp.cylinders, 2);
    EXPECT_EQ(dp.heads, 16);
    EXPECT_EQ(dp.sectorsPerTrack, 63);
    EXPECT_EQ(dp.driveType, 0);
    EXPECT_EQ(dp.driveCount, 2);

    ExtDriveParameters ext;
    drive = 0x82;
    GetExtDriveParameters(ext, drive, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ext.bufferSize, 26);
    EXPECT_EQ(ext.cylinders, 2);
    EXPECT_EQ(ext.heads, 16);
    EXPECT_EQ(ext.sectorsPerTrack, 63);
    EXPECT_EQ(ext.totalSectorsLow, 2 * 16 * 63 + 5);
    EXPECT_EQ(ext.totalSectorsHigh, 0);
    EXPECT_EQ(ext.bytesPerSector, 512);
    EXPECT_EQ(Calls().back().in.ax, 0x4800);

    int16_t version = -3, support = -3;
    CheckExtensions(drive, version, support);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(support, 1);
    // 55AAh in BX is the signature a caller passes when asking whether the extensions are
    // installed.
    EXPECT_EQ(Calls().back().in.bx, 0x55AA);
}

TEST_F(BiosDiskTest, QueriesOfAMissingDriveLeaveTheResultsAlone) {
    Image("disk.img", 100);
    StartWith({{0, "disk.img"}});
    int16_t drive = 0x81, status = -7;
    // Five different values, so a field that was overwritten or swapped would stand out after the
    // failed query.
    DriveParameters dp{11, 12, 13, 14, 15};
    GetDriveParameters(dp, drive, status);
    EXPECT_EQ(status, 0x01);
    EXPECT_EQ(dp.cylinders, 11);
    EXPECT_EQ(dp.driveCount, 15);

    ExtDriveParameters ext;
    ext.cylinders = 77;
    GetExtDriveParameters(ext, drive, status);
    EXPECT_EQ(status, 0x01);
    EXPECT_EQ(ext.cylinders, 77);

    // No extensions answer: version 0, support unchanged.
    int16_t version = 9, support = 0x1234;
    // The two results behave differently without an answer: version is set to 0, while support
    // keeps what the caller had in it.
    CheckExtensions(drive, version, support);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(support, 0x1234);

    // The resets report the BIOS status.
    ResetHardDisk(drive, status);
    EXPECT_EQ(status, 0x01);
    drive = 0x80;
    ResetHardDisk(drive, status);
    EXPECT_EQ(status, 0);
    // The plain reset also accepts a fixed disk; the log must show function 00h with 80h in DL.
    ResetDisk(drive, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Calls().back().in.ax, 0x0000);
    EXPECT_EQ(Calls().back().in.dx, 0x0080);
    // Called directly, a reset passes its failure straight back as the status.
    platform::InjectResetFaults(1, 0x05);
    ResetDisk(drive, status);
    EXPECT_EQ(status, 0x05);
}

}  // namespace
