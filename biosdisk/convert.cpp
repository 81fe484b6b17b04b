// Conversions between logical block addresses and cylinder, head, sector.
#include <limits>

#include "biosdisk/biosdisk.h"
#include "general/assertion.h"

namespace biosdisk {

int32_t Lba(int32_t& cyl, int32_t& head, int32_t& sector, int32_t& heads, int32_t& sectorsPerTrack) {
    const char* const module = "BIOSDISK";
    if (cyl < 0) general::FailAssertion(module, "Lba", "cyl& < 0");
    if (sector < 1 || sector > sectorsPerTrack) general::FailAssertion(module, "Lba", "sector& < 1 OR sector& > sectorsPerTrack&");
    if (head < 0 || head >= heads) general::FailAssertion(module, "Lba", "head& < 0 OR head& >= heads&");
    // Long arithmetic: a step beyond a long is an overflow, never a wrap.
    auto checked = [&](int64_t v) {
        if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
            general::RaiseError(6, module);
        return v;
    };
    int64_t v = checked(static_cast<int64_t>(cyl) * heads);
    v = checked(v + head);
    v = checked(v * sectorsPerTrack);
    v = checked(v + sector);
    return static_cast<int32_t>(v - 1);
}

void LbaToChs(int32_t& cyl, int32_t& head, int32_t& sector, int32_t& lba, int32_t& heads,
              int32_t& sectorsPerTrack) {
    // No argument checks, but a geometry of 0 or one beyond a long is the
    // runtime error the language raises, not a machine fault.
    const int64_t product = static_cast<int64_t>(heads) * sectorsPerTrack;
    if (product > std::numeric_limits<int32_t>::max() || product < std::numeric_limits<int32_t>::min())
        general::RaiseError(6, "BIOSDISK");
    const auto perCylinder = static_cast<int32_t>(product);
    if (perCylinder == 0) general::RaiseError(11, "BIOSDISK");
    if (perCylinder == -1 && lba == std::numeric_limits<int32_t>::min()) general::RaiseError(6, "BIOSDISK");
    cyl = lba / perCylinder;
    const int32_t rest = lba % perCylinder;
    head = rest / sectorsPerTrack;
    sector = rest % sectorsPerTrack + 1;
}

}  // namespace biosdisk
