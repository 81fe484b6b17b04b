// The mouse driver behind INT 33h: reset, show and hide with the driver's
// show counter, position and buttons in the 640x200 virtual grid, set
// position, text cursor masks.
#include <algorithm>

#include "platform/machine.h"

namespace platform {
namespace {
constexpr uint16_t cDriverSegment = 0xC800, cDriverOffset = 0x0010;
}

void SetUpMouseVector() {
    Machine& m = CurrentMachine();
    uint8_t* vector = &m.memory[0x33 * 4];
    switch (m.config.mouse) {
        case MouseSetup::Driver:
            vector[0] = cDriverOffset & 0xFF; vector[1] = cDriverOffset >> 8;
            vector[2] = cDriverSegment & 0xFF; vector[3] = cDriverSegment >> 8;
            m.memory[cDriverSegment * 16u + cDriverOffset] = 0x55;   // a handler's first byte
            break;
        case MouseSetup::None:
            std::fill(vector, vector + 4, 0);
            break;
        case MouseSetup::BareIret:
            break;   // left pointing at the BIOS's IRET
    }
}

void SetMouse(int x, int y, int buttons) {
    Machine& m = CurrentMachine();
    m.mouse.x = std::clamp(x, 0, 639);
    m.mouse.y = std::clamp(y, 0, 199);
    m.mouse.buttons = buttons & 3;
}

void Int33(Registers& r) {
    Machine& m = CurrentMachine();
    if (m.config.mouse != MouseSetup::Driver) return;   // the vector leads nowhere
    MouseState& s = m.mouse;
    switch (r.ax) {
        case 0x0000:
            r.ax = 0xFFFF;
            r.bx = 2;
            s.showCounter = -1;
            s.x = 320;
            s.y = 100;
            break;
        case 0x0001:
            if (s.showCounter < 0) ++s.showCounter;
            break;
        case 0x0002:
            --s.showCounter;
            break;
        case 0x0003:
            ++s.polls;
            r.bx = static_cast<uint16_t>(s.buttons);
            r.cx = static_cast<uint16_t>(s.x & ~7);
            r.dx = static_cast<uint16_t>(s.y & ~7);
            break;
        case 0x0004:
            s.x = std::clamp<int>(static_cast<int16_t>(r.cx), 0, 639);
            s.y = std::clamp<int>(static_cast<int16_t>(r.dx), 0, 199);
            break;
        case 0x000A:
            s.screenMask = r.cx;
            s.cursorMask = r.dx;
            break;
        default:
            break;
    }
}

}  // namespace platform
