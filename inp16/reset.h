#pragma once

namespace inp16 {

// Puts every piece of this module's state back to its start value (tests).
void ResetModuleState();

}  // namespace inp16
