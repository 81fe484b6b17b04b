// 16-bit input from an I/O port through a small stored routine that is
// prepared and checked on first use.
#pragma once

#include <cstdint>
#include <vector>

namespace inp16 {

constexpr int cRoutineBytes = 18;
constexpr int32_t cRoutineSum = 1773;

struct Inp16State {
    int16_t sWordRoutineReady = 0;     // -1 once prepared and checked
    std::vector<uint8_t> routine;      // the prepared routine, allocated at first use
    int32_t byteSum = 0;
    // The routine as stored in the program: push bp / mov bp,sp /
    // mov bx,[bp+8] / mov dx,[bx] / in ax,dx / mov bx,[bp+6] / mov [bx],ax /
    // pop bp / retf 4. Part of the program image, not of the run.
    uint8_t storedRoutine[cRoutineBytes] = {
        0x55, 0x89, 0xE5, 0x8B, 0x5E, 0x08, 0x8B, 0x17, 0xED, 0x8B,   // first group of 10
        0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x04, 0x00,               // second group of 8
    };
};

Inp16State& Inp16();

// One 16-bit input from `port`. The first call prepares the routine; when
// its byte sum is wrong it writes "Bad checksum." and ends the program.
int16_t ReadPortWord(const int16_t& port);

}  // namespace inp16
