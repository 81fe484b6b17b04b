// The terminal front end's pieces: the screen writer that turns the visible
// page into the fewest terminal bytes, and the input side that reads the
// terminal. For platform/ and its tests only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/machine.h"

namespace platform {

// ---------------------------------------------------------------- output
enum class ColorDepth {
    Ansi8,       // 8 colours: bold for bright text, blink for bright backgrounds
    Ansi16,      // the bright colours as SGR 90-97 and 100-107
    Palette256,  // the nearest entries of the 256-colour palette
    TrueColor,   // the VGA's own RGB values
};
// From the environment ($COLORTERM, $TERM) and the terminal's colour count.
ColorDepth ChooseColorDepth(const char* colorterm, const char* term, int colors);

// What the screen shows: character and attribute of 80x25 cells.
struct ScreenFrame {
    std::array<uint8_t, 2000> ch{};
    std::array<uint8_t, 2000> attr{};
    bool blink = false;   // attribute bit 7 blinks instead of brightening the background
    bool operator==(const ScreenFrame&) const = default;
};

// The visible page as the monitor shows it, the mouse cursor applied with
// the driver's masks while the driver shows it.
void ComposeFrame(Machine& m, ScreenFrame& frame);

// The SGR sequence for an attribute, given what the terminal has now (-1:
// unknown). Only the parts that differ are sent.
std::string SgrFor(uint8_t attr, bool blink, int previous, bool previousBlink, ColorDepth depth);

// Keeps what the terminal shows and sends only the cells that changed.
class ScreenWriter {
public:
    explicit ScreenWriter(ColorDepth depth) : depth_(depth) {}
    // The terminal's contents are unknown (start, resize): redraw everything.
    void Invalidate() { valid_ = false; }
    // Appends to `out` what turns the terminal into `next`. The terminal
    // cursor is left where the writer last put it; Row/Col say where.
    void Update(const ScreenFrame& next, std::string& out);
    // The terminal cursor was moved by someone else.
    void ForgetCursor() { row_ = 0; col_ = 0; }
    void ForgetAttribute() { sgr_ = -1; }
    int Row() const { return row_; }
    int Col() const { return col_; }

private:
    void MoveTo(int row, int col, std::string& out);
    ColorDepth depth_;
    ScreenFrame shown_{};
    bool valid_ = false;
    int row_ = 0, col_ = 0;   // 0: unknown
    int sgr_ = -1;
    bool sgrBlink_ = false;
};

// Cursor position sequence (1-based).
void AppendMove(int row, int col, std::string& out);

// ---------------------------------------------------------------- input
// Reads the terminal and feeds the machine: keystrokes into the type-ahead
// buffer (held back while it is full), mouse states into the driver through
// the queue. End of file or EIO on the terminal is a hang-up.
class TerminalInput {
public:
    explicit TerminalInput(int fd) : fd_(fd) {}
    void AddSequence(const std::string& sequence, const KeyStroke& key) { decoder_.AddSequence(sequence, key); }
    // Waits at most `timeoutMs` (-1: until something comes) for terminal
    // input, and takes what came. Returns false on a hang-up.
    bool Poll(int timeoutMs);
    // Hands keystrokes to the type-ahead buffer while it has room.
    void DeliverKeys();
    // The program's key check found the buffer empty: one more pass.
    void PassSeen() { mouse_.PassSeen(); }
    // Gives the driver the next mouse state when one is due.
    void DeliverMouse();
    bool Busy() const { return mouse_.Waiting() || !keys_.empty(); }
    bool HasKeys() const { return !keys_.empty(); }
    // How many reads brought bytes from the terminal so far.
    uint64_t Reads() const { return reads_; }
    // How long the wait may be before a waiting escape prefix stands alone.
    int EscapeWaitMs() const;

private:
    void Take(const std::vector<TerminalEvent>& events);
    int fd_;
    KeyDecoder decoder_;
    MouseQueue mouse_;
    std::vector<KeyStroke> keys_;
    uint64_t reads_ = 0;
    std::chrono::steady_clock::time_point pendingSince_{};
};

constexpr int cEscapeDelayMs = 10;

}  // namespace platform
