// Far address of a text: the segment:offset through which the BIOS disk
// services hand a text to the BIOS, the DiskBuffer filled from a text, and
// the module's error trap.
#pragma once

#include <cstdint>
#include <string>

#include "biosdisk/biosdisk.h"

namespace general {

// High word the program's data segment, low word the offset of the first
// character of `text`. Refuses to work (a screen saying so, then a normal
// end) on a machine whose texts do not lie in the data segment.
int32_t FarAddress(std::string& text);

// length = the text's length; segment and offset from its far address, each
// widened to a long with its sign.
void SetBufferToString(biosdisk::DiskBuffer& buffer, std::string& text);

// The module's error trap: while active, a runtime error is stored in
// sTrappedError (in the module state) instead of ending the program, and the code
// goes on after the statement that failed.
void GeneralErrorTrap(int16_t errorNumber);

// A statement's runtime error: 0 is none; with the trap active it is
// trapped, otherwise it ends the program.
void TrapOrRaise(int16_t errorNumber);

}  // namespace general
