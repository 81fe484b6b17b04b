#pragma once

#include "platform/machine.h"

namespace tarvinox {

// Puts the state of the application's own code back to its start value.
void ResetModuleState();

// A fresh machine from `config`, and every module's state as at program
// start: what a test does before each case.
void ResetEverything(const platform::MachineConfig& config);

}  // namespace tarvinox
