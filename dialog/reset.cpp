// Puts every piece of this module's state back to its start value.
#include "dialog/reset.h"

#include "dialog/state.h"

namespace dialog {

DialogModuleState& Dialog() {
    static DialogModuleState state;
    return state;
}

void ResetModuleState() { Dialog() = DialogModuleState{}; }

}  // namespace dialog
