// The state of the console-style general services that lives between calls:
// the module's error trap (FarAddress, UniqueFileName) and the stopwatch.
// Zero at program start; general::ResetModuleState puts it back through
// ResetServicesState.
#pragma once

#include <cstdint>

namespace general {

struct ServicesState {
    int16_t sTrappedError = 0;   // last error caught by GeneralErrorTrap; 0 none
    int16_t trapActive = 0;      // -1 while GeneralErrorTrap is the active trap
    float sStartTime = 0;        // time of day recorded by StartTimer
};

ServicesState& Services();
void ResetServicesState();

}  // namespace general
