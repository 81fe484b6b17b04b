// Puts every piece of this module's state back to its start value.
#include "general/reset.h"

#include "general/state.h"

namespace general {

GeneralModuleState& General() {
    static GeneralModuleState state;
    return state;
}

void ResetModuleState() { General() = GeneralModuleState{}; }

}  // namespace general
