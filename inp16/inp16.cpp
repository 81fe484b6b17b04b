// 16-bit port input. The stored routine is prepared and its byte sum checked
// on first use, so a damaged program image stops before it talks to a device.
// The input itself is the platform's 16-bit port read, which does what the
// routine's IN AX,DX does.
#include "inp16/inp16.h"

#include "platform/platform.h"

namespace inp16 {

int16_t ReadPortWord(const int16_t& port) {
    Inp16State& s = Inp16();
    if (s.sWordRoutineReady != -1) {
        s.routine.assign(cRoutineBytes, 0);
        s.byteSum = 0;
        for (int i = 0; i < cRoutineBytes; ++i) {
            s.routine[static_cast<size_t>(i)] = s.storedRoutine[i];
            s.byteSum += s.storedRoutine[i];
        }
        if (s.byteSum != cRoutineSum) {
            platform::PrintText("Bad checksum.");
            platform::PrintLineBreak();
            platform::EndProgram(platform::cExitBadChecksum);
        }
        s.sWordRoutineReady = -1;
    }
    return static_cast<int16_t>(platform::InWord(static_cast<uint16_t>(port)));
}

}  // namespace inp16
