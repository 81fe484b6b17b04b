// The virtual PC as the system's modules see it: ports, real-mode memory,
// interrupts with a register set, the language runtime's text statements,
// the plain key read, the clock, files, the tone and program end.
//
// This is the only platform header that code outside platform/ includes.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// ---------------------------------------------------------------- ports
uint8_t InByte(uint16_t port);
void OutByte(uint16_t port, uint8_t value);
uint16_t InWord(uint16_t port);

// ---------------------------------------------------------------- memory
// Byte access at segment:offset of the 1 MiB real-mode image (the linear
// address wraps at 1 MiB as on an 8086).
uint8_t PeekByte(uint16_t segment, uint16_t offset);
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);

// ---------------------------------------------------------------- interrupts
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, ds = 0, es = 0;
    bool carry = false;
    bool zero = false;
};
inline uint8_t High(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
inline uint8_t Low(uint16_t r) { return static_cast<uint8_t>(r & 0xFF); }
inline uint16_t Pair(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}

// Calls software interrupt `number` with the registers in `regs`; the
// handler's results come back in the same set. A function that the virtual
// BIOS does not know leaves every register as it was.
void Interrupt(uint8_t number, Registers& regs);

// ---------------------------------------------------------------- text output
// The language runtime's text statements. Rows are 1..25, columns 1..80,
// pages 0..7. Every byte of a text is drawn as its code page 437 glyph;
// no byte moves the cursor or rings a bell.
void SetTextMode();                           // 80x25 text, clears every page
void SetPages(int active, int visible);       // -1 keeps the current one
int ActivePage();
int VisiblePage();
void CopyPage(int from, int to);
void Locate(int row, int col);                // cursor of the active page
int CursorRow();
int CursorCol();
void SetCursorVisible(bool visible);
void SetCursorShape(int startLine, int endLine);
void SetTextAttribute(uint8_t attribute);     // used by the following writes
uint8_t TextAttribute();
void PrintText(const std::string& text);      // at the cursor, no line break
void PrintLineBreak();                        // scrolls on the bottom row
void ClearPage();                             // active page, current attribute

// ---------------------------------------------------------------- keyboard
// The non-blocking plain key read: "", one character, or character 0
// followed by the scan code.
std::string Inkey();

// ---------------------------------------------------------------- clock
// Seconds since midnight from the BIOS tick count (18.2 ticks per second);
// it advances in whole ticks.
float Timer();

// ---------------------------------------------------------------- files
// Creates or truncates a regular file in the current directory and writes
// `content`. Never follows a symbolic link or writes into anything that is
// not a regular file. Returns false and sets `error` on failure.
bool WriteNewFile(const std::string& name, const std::string& content, std::string& error);
// Opens a file of the current directory for input and closes it again:
// 0 when it exists, 53 (file not found) or another runtime error number.
int ProbeFile(const std::string& name);

// Like ProbeFile for a DOS path ("C:\DIR\NAME.EXT", "NAME.EXT"): drive C:
// and the root are the current directory, "\" separates directories and
// names match regardless of case ("NAME." is NAME). A path that would
// leave the current directory ("..") is "Path not found" (76); another
// drive is "Disk not ready" (71).
int ProbeDosFile(const std::string& path);

// ---------------------------------------------------------------- far addresses
// The program's data segment, in which the texts lie.
uint16_t DataSegment();
// The offset in the data segment of the first character of `text`. The
// same text object keeps its offset while it fits the room it was given.
// The address is valid while the text lives and holds its characters; the
// BIOS reaches nothing beyond them. When the segment is full, the oldest
// addresses are given up (they no longer resolve, or name a newer text, as
// texts move in a full string space). A text longer than the segment can
// hold sets `error` (14, "Out of string space") and gives offset 0.
uint16_t TextOffset(std::string& text, int16_t& error);
// The runtime's free-memory query. -4: the room left in the data segment
// for far addresses of texts. Any other kind, or -4 on a machine whose texts
// lie outside the data segment, sets `error` (5, "Illegal function call")
// and returns 0; otherwise `error` is 0.
int32_t FreeMemory(int16_t kind, int16_t& error);

// ---------------------------------------------------------------- sound
// A tone of `hertz` for `ticks` clock ticks.
void Tone(int hertz, float ticks);

// ---------------------------------------------------------------- program end
// Exit statuses of the program (also listed in the README).
enum ExitStatus : int {
    cExitNormal = 0,
    cExitUsage = 2,          // bad option, bad dump file, cannot start
    cExitFatalError = 3,     // the fatal-error report of a runtime error
    cExitBadChecksum = 4,    // the word-input routine failed its check
    cExitNoVga = 5,          // the display adapter is not a VGA
    cExitScriptEnded = 6,    // headless: steps ran out while the program waited
    cExitHangUp = 7,         // the terminal went away
};

// Ends the program at once with `status`. Never returns.
[[noreturn]] void EndProgram(int status);

// The runtime's fatal-error report: `message` at the cursor followed by the
// module and the code location, then "Hit any key to return to system", a
// wait for one key with pending keys discarded, and the end of the program.
[[noreturn]] void FatalError(const std::string& message, const std::string& module,
                             const std::string& location);

}  // namespace platform
