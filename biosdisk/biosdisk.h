// BIOS disk services: sector transfers by cylinder, head and sector and by
// logical block address, drive queries, address conversions, error texts.
#pragma once

#include <cstdint>
#include <string>

namespace biosdisk {

// Callers describe memory with a DiskBuffer and receive disk geometry in one of the two parameter
// records. Transfers, queries and resets that take a status argument set it to 0 on success,
// otherwise to a code that BiosErrorText can put into words. Transfers report bad arguments
// through an assertion, not through the status. Lba and LbaToChs translate between the two ways of
// addressing, using a geometry the caller supplies.
struct DiskBuffer {
    int32_t segment = 0;
    int32_t offset = 0;
    int32_t length = 0;
};

// GetDriveParameters fills this only when its status is 0. Cylinders and heads are counts, one
// above the highest number the BIOS reports.
struct DriveParameters {
    int16_t cylinders = 0;
    int16_t heads = 0;
    int16_t sectorsPerTrack = 0;
    int16_t driveType = 0;
    int16_t driveCount = 0;
};

// The 26-byte result buffer of INT 13h function 48h, in its published layout.
struct ExtDriveParameters {
    int16_t bufferSize = 0;
    int16_t infoFlags = 0;
    int32_t cylinders = 0;
    int32_t heads = 0;
    int32_t sectorsPerTrack = 0;
    int32_t totalSectorsLow = 0;
    int32_t totalSectorsHigh = 0;
    int16_t bytesPerSector = 0;
};

void ReadSector(int16_t& drive, int16_t& cyl, int16_t& head, int16_t& sector, int16_t& sectorCount,
                DiskBuffer& buffer, int16_t& status);
void WriteSector(int16_t& drive, int16_t& cyl, int16_t& head, int16_t& sector, int16_t& sectorCount,
                 DiskBuffer& buffer, int16_t& status);
void Int13ExtExtendedRead(int16_t& drive, int32_t& startBlock, int32_t& blockCount, DiskBuffer& buffer,
                          int16_t& status);
void Int13ExtExtendedWrite(int16_t& drive, int32_t& startBlock, int32_t& blockCount, DiskBuffer& buffer,
                           int16_t& status);
void GetDriveParameters(DriveParameters& result, int16_t& drive, int16_t& status);
void GetExtDriveParameters(ExtDriveParameters& result, int16_t& drive, int16_t& status);
void CheckExtensions(int16_t& drive, int16_t& version, int16_t& support);
void ResetDisk(int16_t& drive, int16_t& status);
void ResetHardDisk(int16_t& drive, int16_t& status);
// Cylinders and heads count from 0, sectors from 1. With 16 heads and 63 sectors per track,
// cylinder 1, head 2, sector 3 gives (1 * 16 + 2) * 63 + 3 - 1 = 1136.
int32_t Lba(int32_t& cyl, int32_t& head, int32_t& sector, int32_t& heads, int32_t& sectorsPerTrack);
void LbaToChs(int32_t& cyl, int32_t& head, int32_t& sector, int32_t& lba, int32_t& heads,
              int32_t& sectorsPerTrack);
std::string BiosErrorText(int16_t code);

}  // namespace biosdisk
