#pragma once

namespace mouse {

// Puts every piece of this module's state back to its start value (tests).
void ResetModuleState();

}  // namespace mouse
