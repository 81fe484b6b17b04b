// Puts every piece of this module's state back to its start value.
#include "biosdisk/reset.h"

#include "biosdisk/state.h"

namespace biosdisk {

BiosDiskModuleState& BiosDisk() {
    static BiosDiskModuleState state;
    return state;
}

void ResetModuleState() { BiosDisk() = BiosDiskModuleState{}; }

}  // namespace biosdisk
