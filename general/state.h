// The general services' state that lives between calls: the keyboard
// service detection of GetKey and PeekKey (each its own copy), the
// remembered text of NextToken, the module's error trap (FarAddress,
// UniqueFileName) and the stopwatch. Zero at program start;
// general::ResetModuleState puts it back.
#pragma once

#include <cstdint>
#include <string>

namespace general {

struct KeyboardDetection {
    int16_t detected = 0;       // -1 once the detection has run
    int16_t enhanced = 0;       // -1 when the enhanced service is in use
    int16_t lastScan = 0;
    int16_t lastChar = 0;
};

struct GeneralModuleState {
    KeyboardDetection getKey;
    KeyboardDetection peekKey;
    // Long, not integer: after the last token of a 32767-character text the
    // position is 32768.
    struct Token {
        std::string text;
        int32_t length = 0;
        int32_t position = 0;
    } token;
    int16_t sTrappedError = 0;   // last error caught by GeneralErrorTrap; 0 none
    int16_t trapActive = 0;      // -1 while GeneralErrorTrap is the active trap
    float sStartTime = 0;        // time of day recorded by StartTimer
};

GeneralModuleState& General();

}  // namespace general
