// Puts every piece of this module's state back to its start value.
#include "inp16/reset.h"

namespace inp16 {

void ResetModuleState() {}

}  // namespace inp16
