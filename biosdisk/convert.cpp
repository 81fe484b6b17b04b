// Conversions between logical block addresses and cylinder, head, sector.
#include "biosdisk/biosdisk.h"

namespace biosdisk {

void LbaToChs(int32_t& cyl, int32_t& head, int32_t& sector, int32_t& lba, int32_t& heads,
              int32_t& sectorsPerTrack) {
    const int32_t perCylinder = heads * sectorsPerTrack;
    cyl = lba / perCylinder;
    const int32_t rest = lba % perCylinder;
    head = rest / sectorsPerTrack;
    sector = rest % sectorsPerTrack + 1;
}

}  // namespace biosdisk
