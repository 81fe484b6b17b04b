// Puts every piece of this module's state back to its start value.
#include "dialog/reset.h"

namespace dialog {

void ResetModuleState() {}

}  // namespace dialog
