// The application's screens: the main dialog with its start-up sequence,
// and the device information window.
#pragma once

#include <cstdint>

#include "general/bounded_array.h"

namespace tarvinox {

// Desktop, the Windows warning when it applies, the main window with the
// summary list and its buttons; returns when the user closes it.
void MainDialog();

// The identify report `report` of position `position` (1 to 4) in a window
// of its own; returns when the window has been closed.
void ShowDeviceInfo(const general::TextList& report, int16_t& position);

}  // namespace tarvinox
