// Puts every piece of this module's state back to its start value.
#include "biosdisk/reset.h"

namespace biosdisk {

void ResetModuleState() {}

}  // namespace biosdisk
