// The identify report: the lines the device information window shows for
// one position, decoded from its identify words.
#pragma once

#include <cstdint>
#include <string>

#include "general/bounded_array.h"

namespace tarvinox {

// Appends the report lines of `position` (1..4) to `lines`, which the caller
// passes empty (bounds 0 to 0); afterwards the lines are 1..n.
void BuildIdentifyReport(general::TextList& lines, const int16_t& position);

// The device information window's title of a position, ending in a blank:
// "Tarvinox - Primary Master " ... "Tarvinox - Secondary Slave ".
std::string DeviceInfoTitle(const int16_t& position);

}  // namespace tarvinox
