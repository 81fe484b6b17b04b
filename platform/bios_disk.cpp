// INT 13h fixed-disk services over image files.
#include "platform/machine.h"

namespace platform {

void Int13(Registers& r) {
    r.ax = Pair(0x01, Low(r.ax));   // invalid function
    r.carry = true;
}

}  // namespace platform
