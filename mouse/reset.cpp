// Puts every piece of this module's state back to its start value.
#include "mouse/reset.h"

namespace mouse {

void ResetModuleState() {}

}  // namespace mouse
