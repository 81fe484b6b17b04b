/*
 * Owns the one DetectionState that the delay, probe, scan and report code share, and returns it,
 * the machine and the other modules to their start values.
 */
#include "tarvinox/reset.h"

#include "biosdisk/reset.h"
#include "dialog/reset.h"
#include "general/reset.h"
#include "inp16/reset.h"
#include "mouse/reset.h"
#include "tarvinox/detect.h"

namespace tarvinox {

DetectionState& Detection() {
    static DetectionState state;
    return state;
}

// Also discards the delay calibration, so the next CalibratedDelay call measures again.
void ResetModuleState() { Detection() = DetectionState{}; }

void ResetEverything(const platform::MachineConfig& config) {
    platform::StartMachine(config);
    general::ResetModuleState();
    mouse::ResetModuleState();
    inp16::ResetModuleState();
    biosdisk::ResetModuleState();
    dialog::ResetModuleState();
    ResetModuleState();
}

}  // namespace tarvinox
