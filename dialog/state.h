// The toolkit's shared state: screen, window stack, control table, the
// shared input event, the output screen and the progress box. Zero at
// program start; dialog::ResetModuleState puts it back.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/controls.h"
#include "dialog/window.h"

namespace dialog {

struct DialogModuleState {
    // screen
    int16_t sScreenReady = 0;
    int16_t sOverwriteMode = 0;
    uint16_t videoSegment = 0;          // set by the first SetAttribute
    // window stack
    WindowState sWindow[8]{};
    int16_t sCurrentWindow = 0;
    // control table (control numbers 1..20) and the key hand-over flag
    ControlEntry sControl[8][cMaxControls + 1]{};
    int16_t sReadNewKey = 0;
    // shared input event
    std::string sKey;
    int16_t sKeyCode = 0;
    int16_t sKeyOwner = 0;
    int16_t sMouseCaptured = 0;
    int16_t sButtonWasDown = 0;
    int16_t sPressOutside = 0;
    // output screen
    int16_t sOutputRow = 0;
    int16_t sOutputCol = 0;
    int16_t sOutputScreen = 0;
    int16_t sShowingOutput = 0;
    // progress box
    struct Progress {
        int16_t barRow = 0, barWidth = 0, barFirst = 0, barLast = 0, textCol = 0, started = 0;
    } progress;
};

DialogModuleState& Dialog();

// The window table entry of the top window.
inline WindowState& TopWindow() { return Dialog().sWindow[Dialog().sCurrentWindow]; }

}  // namespace dialog
