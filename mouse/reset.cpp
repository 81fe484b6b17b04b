// Puts every piece of this module's state back to its start value.
#include "mouse/reset.h"

#include "mouse/mouse.h"

namespace mouse {

MouseModuleState& MouseModule() {
    static MouseModuleState state;
    return state;
}

void ResetModuleState() { MouseModule() = MouseModuleState{}; }

}  // namespace mouse
