// Far address of a text, the DiskBuffer filled from a text, and the error
// trap of the module.
#include "general/far_address.h"

#include "general/assertion.h"
#include "general/helpers.h"
#include "general/keyboard.h"
#include "general/state.h"
#include "platform/platform.h"

namespace general {

void GeneralErrorTrap(int16_t errorNumber) { General().sTrappedError = errorNumber; }

void TrapOrRaise(int16_t errorNumber) {
    if (errorNumber == 0) return;
    if (General().trapActive) GeneralErrorTrap(errorNumber);
    else RaiseError(errorNumber, "GENERAL");
}

int32_t FarAddress(std::string& text) {
    GeneralModuleState& s = General();
    s.sTrappedError = 0;
    s.trapActive = -1;
    // The probe: the free-memory query that only works where texts lie in
    // the program's data segment.
    int16_t error = 0;
    platform::FreeMemory(-4, error);
    TrapOrRaise(error);
    if (s.sTrappedError != 0) {
        platform::SetPages(0, 0);
        platform::ClearPage();
        platform::PrintLineBreak();
        platform::PrintText("The FarAddress procedure in GENERAL must be modified for");
        platform::PrintLineBreak();
        platform::PrintText("programs whose texts are kept outside their data segment.");
        platform::PrintLineBreak();
        PressAnyKey("exit");
        platform::EndProgram(platform::cExitNormal);
    }
    s.trapActive = 0;
    const uint16_t offset = platform::TextOffset(text, error);
    if (error != 0) RaiseError(error, "GENERAL");
    int32_t address = 0;
    SetLong(address, static_cast<int16_t>(platform::DataSegment()), static_cast<int16_t>(offset));
    return address;
}

void SetBufferToString(biosdisk::DiskBuffer& buffer, std::string& text) {
    buffer.length = static_cast<int32_t>(text.size());
    const int32_t address = FarAddress(text);
    buffer.segment = HiWord(address);
    buffer.offset = LoWord(address);
}

}  // namespace general
