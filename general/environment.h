// Environment checks: a VGA display adapter, Windows running underneath.
#pragma once

#include <cstdint>

namespace general {

int16_t VgaPresent();       // -1 when the video BIOS reports a VGA display
int16_t WindowsRunning();   // -1 when Windows answers the multiplex query

}  // namespace general
