// Environment checks through the video BIOS and the DOS multiplex interrupt.
#include "general/environment.h"

#include "general/helpers.h"
#include "platform/platform.h"

namespace general {

int16_t VgaPresent() {
    platform::Registers r;   // every other register 0, so BL is 0 on entry
    r.ax = 0x1A00;           // read display combination code
    platform::Interrupt(0x10, r);
    const int16_t al = LoByte(static_cast<int16_t>(r.ax));
    const int16_t bl = LoByte(static_cast<int16_t>(r.bx));
    // 07h: VGA with analog monochrome display, 08h: VGA with analog colour display
    return (al == 0x1A && bl == 0x07) || bl == 0x08 ? -1 : 0;
}

int16_t WindowsRunning() {
    platform::Registers r;
    r.ax = 0x160A;   // identify Windows version and type
    platform::Interrupt(0x2F, r);
    return r.ax == 0 ? -1 : 0;
}

}  // namespace general
