// Sector transfers and drive queries through the BIOS fixed-disk services.
// Every transfer checks its arguments first and retries a failed BIOS call
// up to three times, with a drive reset before each repeat.
#include <cstdint>
#include <limits>

#include "biosdisk/biosdisk.h"
#include "biosdisk/state.h"
#include "general/assertion.h"
#include "general/helpers.h"
#include "platform/platform.h"

namespace biosdisk {
namespace {

// Turns the public calls into register loads for interrupt 13h, and the carry flag and AH into a
// status. Sector transfers pass through ChsTransfer and block transfers through ExtendedTransfer;
// both check the arguments, build one register set and hand it to CallWithRetries. Queries and
// resets issue a single interrupt, with no drive check and no repeat. Block transfers and the
// extended query keep their BIOS buffers in the module state, and each call fills its buffer anew
// before taking the offset.
const char* const cModule = "BIOSDISK";
constexpr int cAttempts = 4;

// 512& * count in long arithmetic: a product beyond a long is an overflow.
int32_t SectorBytes(int32_t count) {
    // The 512LL widens the product to 64 bits before the range test. A count of 4194303 gives
    // 2147483136 and passes; 4194304 gives 2147483648 and raises error 6.
    const int64_t bytes = 512LL * count;
    if (bytes > std::numeric_limits<int32_t>::max() || bytes < std::numeric_limits<int32_t>::min())
        general::RaiseError(6, cModule);
    return static_cast<int32_t>(bytes);
}

void CheckDrive(int16_t drive, const char* procedure) {
    // Bit 7 only marks a fixed disk, so it is masked off before the range test: 0x81 is unit 1 and
    // passes, 0x84 is unit 4 and fails.
    const int16_t unit = static_cast<int16_t>(drive & 0x7F);
    if (unit < 0 || unit > 3)
        general::FailAssertion(cModule, procedure, "(drive AND &H7F) < 0 OR (drive AND &H7F) > 3");
}

uint16_t Pattern(int16_t v) { return static_cast<uint16_t>(v); }

// The drive's reset before a repeated attempt: the fixed-disk reset for a
// fixed disk (bit 7 set), the plain one otherwise.
int16_t ResetBeforeRetry(int16_t& drive) {
    int16_t status = 0;
    // Both resets go through Simple, which calls the BIOS once, so a reset made here cannot start
    // a retry loop of its own.
    if (drive & 0x80) ResetHardDisk(drive, status);
    else ResetDisk(drive, status);
    return status;
}

void PutWord(std::string& bytes, size_t at, int32_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Low word first, each word low byte first: 0x12345678 is stored as 78 56 34 12. The upper half is
// shifted as unsigned, so a negative value brings in no sign bits.
void PutLong(std::string& bytes, size_t at, int32_t v) {
    PutWord(bytes, at, v & 0xFFFF);
    PutWord(bytes, at + 2, static_cast<int32_t>(static_cast<uint32_t>(v) >> 16));
}
int16_t GetWord(const std::string& bytes, size_t at) {
    // The bytes go through uint8_t because a plain char may be signed; a low byte of 0x80 would
    // otherwise set all the bits of the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}
int32_t GetLong(const std::string& bytes, size_t at) {
    // Each half loses its sign before the two are joined. With the bytes 00 80 01 00 the low word
    // reads as -32768, and without the cast its sign bits would cover the upper half; with it the
    // result is 0x18000.
    return static_cast<int32_t>(static_cast<uint16_t>(GetWord(bytes, at)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(GetWord(bytes, at + 2))) << 16));
}

// Four attempts at the loaded call, a reset of the drive before each
// repeat: 0, the failing reset's status, or AH of the last call. A failed
// extended call leaves the count of blocks it did transfer in its packet;
// the repeat asks for all of them again.
int16_t CallWithRetries(int16_t& drive, const platform::Registers& load, std::string* packet, int16_t blocks) {
    int16_t last = 0;
    for (int attempt = 1; attempt <= cAttempts; ++attempt) {
        if (attempt > 1) {
            const int16_t reset = ResetBeforeRetry(drive);
            if (reset != 0) return reset;
            // The count is patched in place, which leaves the string's storage where it is, so the
            // packet offset already loaded in SI still holds.
            if (packet) PutWord(*packet, 2, blocks);
        }
        // The interrupt returns its results in the same registers, so each attempt starts from a
        // fresh copy. Reusing r would send the returned AX, with the error code in AH, as the next
        // function number.
        platform::Registers r = load;
        platform::Interrupt(0x13, r);
        if (!r.carry) return 0;
        last = static_cast<int16_t>(platform::High(r.ax));
    }
    return last;
}

void ChsTransfer(int16_t function, const char* procedure, int16_t& drive, int16_t& cyl, int16_t& head,
                 int16_t& sector, int16_t& sectorCount, DiskBuffer& buffer, int16_t& status) {
    CheckDrive(drive, procedure);
    if (cyl < 0 || cyl > 1023) general::FailAssertion(cModule, procedure, "cyl < 0 OR cyl > 1023");
    if (sector < 1 || sector > 63) general::FailAssertion(cModule, procedure, "sector < 1 OR sector > 63");
    if (head < 0 || head > 254) general::FailAssertion(cModule, procedure, "head < 0 OR head > 254");
    if (buffer.length < SectorBytes(sectorCount))
        general::FailAssertion(cModule, procedure, "buffer.length < 512& * sectorCount");

    // Cylinder bits 8 and 9 travel in bits 6 and 7 of CL.
    int16_t cylHigh = cyl;
    general::ShiftRight(cylHigh, 8);
    cylHigh = static_cast<int16_t>(cylHigh & 3);
    general::ShiftLeft(cylHigh, 6);
    int16_t ax = 0, cx = 0, dx = 0;
    // For cylinder 700 (2BCh) and sector 5, the low byte BCh goes to CH. The high bits, 2, become
    // 80h after the shift and join the sector as 85h in CL, so CX is BC85h. The sector limit of 63
    // keeps it clear of those two bits.
    general::SetWord(ax, function, sectorCount);
    general::SetWord(cx, general::LoByte(cyl), static_cast<int16_t>(sector | cylHigh));
    general::SetWord(dx, head, drive);

    platform::Registers load;
    load.ax = Pattern(ax);
    load.cx = Pattern(cx);
    load.dx = Pattern(dx);
    load.es = Pattern(general::LoWord(buffer.segment));
    load.bx = Pattern(general::LoWord(buffer.offset));
    // This request travels entirely in registers, so there is no packet whose count would need
    // restoring.
    status = CallWithRetries(drive, load, nullptr, 0);
}

// The offset of a module buffer in the data segment.
uint16_t OffsetOf(std::string& bytes) {
    int16_t error = 0;
    const uint16_t offset = platform::TextOffset(bytes, error);
    if (error != 0) general::RaiseError(error, cModule);
    return offset;
}

void ExtendedTransfer(uint16_t function, const char* procedure, int16_t& drive, int32_t& startBlock,
                      int32_t& blockCount, DiskBuffer& buffer, int16_t& status) {
    CheckDrive(drive, procedure);
    if (startBlock < 0) general::FailAssertion(cModule, procedure, "startBlock& < 0");
    if (buffer.length < SectorBytes(blockCount))
        general::FailAssertion(cModule, procedure, "buffer.length < 512& * blockCount&");

    // The disk address packet.
    std::string& packet = BiosDisk().packet;
    // This clears what the previous transfer left, including the byte at 1 that is not set below.
    // It must come before OffsetOf, because assign may move the string's storage.
    packet.assign(16, '\0');
    packet[0] = 16;
    PutWord(packet, 2, general::LoWord(blockCount));
    PutWord(packet, 4, general::LoWord(buffer.offset));
    PutWord(packet, 6, general::LoWord(buffer.segment));
    PutLong(packet, 8, startBlock);
    // The packet holds a 64-bit block number. startBlock is a 32-bit value already checked not to
    // be negative, so the upper half is zero.
    PutLong(packet, 12, 0);
    const uint16_t packetOffset = OffsetOf(packet);

    platform::Registers load;
    load.ax = function;
    load.dx = static_cast<uint16_t>(general::LoByte(drive));
    load.ds = platform::DataSegment();
    load.si = packetOffset;
    status = CallWithRetries(drive, load, &packet, general::LoWord(blockCount));
}

// A reset or a query: AX and DX loaded, status from AH when carry is set.
int16_t Simple(uint16_t ax, int16_t drive, platform::Registers& r) {
    r.ax = ax;
    r.dx = Pattern(drive);
    platform::Interrupt(0x13, r);
    return r.carry ? static_cast<int16_t>(platform::High(r.ax)) : 0;
}

}  // namespace

void ReadSector(int16_t& drive, int16_t& cyl, int16_t& head, int16_t& sector, int16_t& sectorCount,
                DiskBuffer& buffer, int16_t& status) {
    ChsTransfer(0x02, "ReadSector", drive, cyl, head, sector, sectorCount, buffer, status);
}

void WriteSector(int16_t& drive, int16_t& cyl, int16_t& head, int16_t& sector, int16_t& sectorCount,
                 DiskBuffer& buffer, int16_t& status) {
    ChsTransfer(0x03, "WriteSector", drive, cyl, head, sector, sectorCount, buffer, status);
}

void Int13ExtExtendedRead(int16_t& drive, int32_t& startBlock, int32_t& blockCount, DiskBuffer& buffer,
                          int16_t& status) {
    ExtendedTransfer(0x4200, "Int13ExtExtendedRead", drive, startBlock, blockCount, buffer, status);
}

void Int13ExtExtendedWrite(int16_t& drive, int32_t& startBlock, int32_t& blockCount, DiskBuffer& buffer,
                           int16_t& status) {
    ExtendedTransfer(0x4300, "Int13ExtExtendedWrite", drive, startBlock, blockCount, buffer, status);
}

void GetDriveParameters(DriveParameters& result, int16_t& drive, int16_t& status) {
    platform::Registers r;
    status = Simple(0x0800, drive, r);
    // On failure the caller's record keeps its former contents.
    if (status != 0) return;
    const int16_t cl = platform::Low(r.cx), ch = platform::High(r.cx);
    int16_t cylHigh = static_cast<int16_t>(cl & 0xC0);
    general::ShiftRight(cylHigh, 6);
    result.sectorsPerTrack = static_cast<int16_t>(cl & 0x3F);
    // The BIOS reports the highest cylinder number, hence the + 1. With CL = 7Fh and CH = FFh, the
    // top two bits of CL give 1, so there are 1 * 256 + 255 + 1 = 512 cylinders of 63 sectors per
    // track.
    result.cylinders = static_cast<int16_t>(cylHigh * 256 + ch + 1);
    result.heads = static_cast<int16_t>(platform::High(r.dx) + 1);
    result.driveType = platform::Low(r.bx);
    result.driveCount = platform::Low(r.dx);
}

void GetExtDriveParameters(ExtDriveParameters& result, int16_t& drive, int16_t& status) {
    // The BIOS reads the size of the buffer from its first word, so this is set before the record
    // is laid out in bytes, whatever the caller had there.
    result.bufferSize = 26;
    // The record as the BIOS reads and writes it: 26 bytes, little-endian.
    std::string& bytes = BiosDisk().extParameters;
    bytes.assign(26, '\0');
    PutWord(bytes, 0, result.bufferSize);
    PutWord(bytes, 2, result.infoFlags);
    PutLong(bytes, 4, result.cylinders);
    PutLong(bytes, 8, result.heads);
    PutLong(bytes, 12, result.sectorsPerTrack);
    PutLong(bytes, 16, result.totalSectorsLow);
    PutLong(bytes, 20, result.totalSectorsHigh);
    PutWord(bytes, 24, result.bytesPerSector);
    platform::Registers r;
    r.ax = 0x4800;
    r.dx = static_cast<uint16_t>(general::LoByte(drive));
    r.ds = platform::DataSegment();
    r.si = OffsetOf(bytes);
    platform::Interrupt(0x13, r);
    // The fields are copied back even when carry is set, so a caller must look at status before
    // relying on them.
    result.bufferSize = GetWord(bytes, 0);
    result.infoFlags = GetWord(bytes, 2);
    result.cylinders = GetLong(bytes, 4);
    result.heads = GetLong(bytes, 8);
    result.sectorsPerTrack = GetLong(bytes, 12);
    result.totalSectorsLow = GetLong(bytes, 16);
    result.totalSectorsHigh = GetLong(bytes, 20);
    result.bytesPerSector = GetWord(bytes, 24);
    status = r.carry ? static_cast<int16_t>(platform::High(r.ax)) : 0;
}

void CheckExtensions(int16_t& drive, int16_t& version, int16_t& support) {
    version = 0;
    platform::Registers r;
    r.ax = 0x4100;
    r.bx = 0x55AA;
    r.dx = Pattern(drive);
    platform::Interrupt(0x13, r);
    // The extensions count as present only if carry is clear and the BIOS has swapped the 55AAh in
    // BX to AA55h. Otherwise version stays 0 and support is not written, so version is the one to
    // test first.
    if (!r.carry && r.bx == 0xAA55) {
        version = platform::High(r.ax);
        support = static_cast<int16_t>(r.cx);
    }
}

void ResetDisk(int16_t& drive, int16_t& status) {
    platform::Registers r;
    status = Simple(0x0000, drive, r);
}

void ResetHardDisk(int16_t& drive, int16_t& status) {
    platform::Registers r;
    status = Simple(0x0D00, drive, r);
}

}  // namespace biosdisk
