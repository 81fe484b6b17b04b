// Puts every piece of this module's state back to its start value.
#include "general/reset.h"

namespace general {

void ResetModuleState() {}

}  // namespace general
