// Terminal input as the PC would have seen it: bytes from the terminal turned
// into BIOS keystrokes (scan and character codes of a US keyboard) and mouse
// reports, and the queue that hands mouse states to the driver one at a time.
// Pure: no terminal, no clock; the terminal front end feeds it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace platform {

// A mouse report of the terminal, in its cells (1-based).
struct MouseReport {
    enum class Action { Press, Release, Motion, Wheel };
    Action action = Action::Motion;
    int row = 1, col = 1;
    int button = -1;   // 0 left, 1 middle, 2 right, -1 unknown (a legacy release)
};

struct TerminalEvent {
    enum class Kind { Key, Mouse };
    Kind kind = Kind::Key;
    KeyStroke key{};
    MouseReport mouse{};
};

// Bytes in, keystrokes and mouse reports out. A sequence cut off at the end of
// one read waits for the next; when nothing more comes within the escape
// delay, Flush makes the waiting bytes stand for themselves (a lone ESC is the
// Esc key, ESC and one character is Alt plus that character).
class KeyDecoder {
public:
    void Feed(std::string_view bytes, std::vector<TerminalEvent>& out);
    void Flush(std::vector<TerminalEvent>& out);
    bool Pending() const { return !buffer_.empty(); }
    // A key sequence from the terminal's terminfo entry, tried before the
    // built-in ones.
    void AddSequence(const std::string& sequence, const KeyStroke& key);

private:
    void Decode(bool final, std::vector<TerminalEvent>& out);
    std::string buffer_;
    std::vector<std::pair<std::string, KeyStroke>> extra_;
};

// Keystroke helpers, also used by the terminal's own key table.
enum KeyModifier { cModShift = 1, cModAlt = 2, cModCtrl = 4 };
enum class NamedKey {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Center,   // keypad 5 without Num Lock
};
KeyStroke KeystrokeFor(NamedKey key, int modifiers);

// Mouse positions in the driver's 640x200 grid and the left/right buttons.
struct MouseSample {
    int x = 320, y = 100;
    int buttons = 0;
    bool operator==(const MouseSample&) const = default;
};

// The driver only reports the current state, and the program polls it once
// per pass of its loop. So that a fast press-release-press is not lost, every
// change of the buttons is queued and a state is handed on only after it has
// been held through a whole pass: two empty key checks (each pass checks once).
// Motion with the same buttons merges into the last queued state.
class MouseQueue {
public:
    // A report of the terminal: queued as a new state.
    void Report(const MouseReport& report);
    // The program's key check found nothing once more.
    void PassSeen() { if (held_ < 2) ++held_; }
    // The next state to give the driver, if one is due.
    bool Take(MouseSample& sample);
    // States are queued: the program should not be kept waiting.
    bool Waiting() const { return !queue_.empty(); }
    const MouseSample& Current() const { return current_; }

private:
    static constexpr size_t cLimit = 64;
    MouseSample current_{};
    std::deque<MouseSample> queue_;
    int held_ = 2;
};

}  // namespace platform
