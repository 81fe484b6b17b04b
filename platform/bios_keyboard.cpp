// Keyboard: the BIOS type-ahead buffer, INT 16h and the plain key read, and
// the keystrokes of a US keyboard by name.
#include <cctype>
#include <cstring>

#include "platform/machine.h"

namespace platform {
namespace {

// The plain services 00h and 01h turn the grey-key prefix E0h into 00h,
// give keypad Enter and keypad / the scan codes of their main-keyboard
// twins, and skip the keystrokes that only the enhanced services deliver.
bool TakePlainHead(Machine& m, KeyStroke& key, bool remove) {
    while (!m.keys.empty() && m.keys.front().enhancedOnly) m.keys.pop_front();
    // The keystrokes skipped above are gone for good even when remove is false, so a plain check
    // also takes them from the enhanced services.
    if (m.keys.empty()) return false;
    // The changes below touch only this copy, so after a check the buffer still holds the E0h
    // form.
    key = m.keys.front();
    // Up, queued as 48h with E0h, becomes 4800h; an E0h without a scan code is an ordinary
    // character and stays.
    if (key.ch == 0xE0 && key.scan != 0) key.ch = 0;
    if (key.scan == 0xE0 && key.ch != 0) key.scan = key.ch == '/' ? 0x35 : 0x1C;
    if (remove) m.keys.pop_front();
    return true;
}

void FoundEmpty(Machine& m) {
    if (m.host) m.host->KeyCheckFoundEmpty();
}

// Returns only with a keystroke at the head that the caller can take, so Int16 need not test for
// an empty buffer afterwards.
void WaitForAny(Machine& m, bool plain) {
    for (;;) {
        if (plain) {
            while (!m.keys.empty() && m.keys.front().enhancedOnly) m.keys.pop_front();
        }
        if (!m.keys.empty()) return;
        // Nobody can type: the wait ends the program, with the status the
        // wait calls for (the fatal-error report keeps its own).
        if (!m.host) EndProgram(m.statusWithoutInput);
        m.host->WaitForKey();
    }
}

// Scan code in the high byte, character in the low one: Enter gives 1C0Dh.
uint16_t Word(const KeyStroke& k) { return Pair(k.scan, k.ch); }

}  // namespace

// A full buffer refuses the new keystroke and keeps the old ones; enhanced-only keystrokes count
// toward the limit too.
bool PushKey(const KeyStroke& key) {
    Machine& m = CurrentMachine();
    if (static_cast<int>(m.keys.size()) >= cTypeAhead) return false;
    m.keys.push_back(key);
    return true;
}

// AH selects the service. Without an enhanced keyboard 05h, 10h and 11h leave the registers
// untouched, as an unknown number does.
void Int16(Registers& r) {
    Machine& m = CurrentMachine();
    const bool enhanced = m.config.enhancedKeyboard;
    KeyStroke key;
    switch (High(r.ax)) {
        case 0x00:
            WaitForAny(m, true);
            TakePlainHead(m, key, true);
            r.ax = Word(key);
            break;
        case 0x01:
            if (TakePlainHead(m, key, false)) {
                r.ax = Word(key);
                r.zero = false;
            } else {
                // AX keeps its old value here, so the caller must test the zero flag first.
                r.zero = true;
                FoundEmpty(m);
            }
            break;
        case 0x02:
            r.ax = Pair(High(r.ax), m.memory[0x417]);
            break;
        case 0x05:
            if (!enhanced) break;
            // CH is the scan code and CL the character; AL returns 0 when stored, 1 when the
            // buffer is full.
            r.ax = Pair(High(r.ax), PushKey({High(r.cx), Low(r.cx), false}) ? 0 : 1);
            break;
        case 0x10:
            if (!enhanced) break;
            WaitForAny(m, false);
            // Delivered as queued: Up reads 48E0h here but 4800h through service 00h.
            r.ax = Word(m.keys.front());
            m.keys.pop_front();
            break;
        case 0x11:
            if (!enhanced) break;
            if (!m.keys.empty()) {
                r.ax = Word(m.keys.front());
                r.zero = false;
            } else {
                r.zero = true;
                FoundEmpty(m);
            }
            break;
        default:
            break;
    }
}

std::string Inkey() {
    Machine& m = CurrentMachine();
    if (m.host) m.host->Touched();
    // Adds no seconds of its own, but in Machine mode the call itself counts, so a polling loop
    // moves the clock.
    AdvanceMachineTime(0);
    KeyStroke key;
    if (!TakePlainHead(m, key, true)) {
        FoundEmpty(m);
        return "";
    }
    // An extended key is a zero and the scan code, so Up gives 00h 48h. The zero is built by count
    // because a literal would end at it.
    if (key.ch == 0) return std::string(1, '\0') + static_cast<char>(key.scan);
    return std::string(1, static_cast<char>(key.ch));
}

// ---------------------------------------------------------------- key names

namespace {

struct Named {
    const char* name;
    uint8_t scan, ch;
    bool enhancedOnly;
};

// Grey cursor and editing keys come with the prefix E0h, as an enhanced
// keyboard gives them.
const Named cNamed[] = {
    {"Enter", 0x1C, 0x0D, false},   {"Esc", 0x01, 0x1B, false},
    {"Tab", 0x0F, 0x09, false},     {"Shift+Tab", 0x0F, 0x00, false},
    {"Backspace", 0x0E, 0x08, false}, {"Space", 0x39, 0x20, false},
    {"Up", 0x48, 0xE0, false},      {"Down", 0x50, 0xE0, false},
    {"Left", 0x4B, 0xE0, false},    {"Right", 0x4D, 0xE0, false},
    {"Home", 0x47, 0xE0, false},    {"End", 0x4F, 0xE0, false},
    {"PgUp", 0x49, 0xE0, false},    {"PgDn", 0x51, 0xE0, false},
    {"Ins", 0x52, 0xE0, false},     {"Del", 0x53, 0xE0, false},
    {"F1", 0x3B, 0, false},  {"F2", 0x3C, 0, false},  {"F3", 0x3D, 0, false},
    {"F4", 0x3E, 0, false},  {"F5", 0x3F, 0, false},  {"F6", 0x40, 0, false},
    {"F7", 0x41, 0, false},  {"F8", 0x42, 0, false},  {"F9", 0x43, 0, false},
    {"F10", 0x44, 0, false}, {"F11", 0x85, 0, true},  {"F12", 0x86, 0, true},
    {"Alt+Up", 0x98, 0, true}, {"Alt+Down", 0xA0, 0, true},
};

// A character's index is added to the scan code of its row's first key, so each shifted row must
// keep the order of its plain twin.
const char cRow1[] = "1234567890-=";       // scan 02h..0Dh
const char cRow1Shift[] = "!@#$%^&*()_+";
const char cRow2[] = "qwertyuiop[]";       // scan 10h..1Bh
const char cRow2Shift[] = "QWERTYUIOP{}";
const char cRow3[] = "asdfghjkl;'";        // scan 1Eh..28h
const char cRow3Shift[] = "ASDFGHJKL:\"";
const char cRow4[] = "zxcvbnm,./";         // scan 2Ch..35h
const char cRow4Shift[] = "ZXCVBNM<>?";

int FindIn(const char* row, char c) {
    const char* p = std::strchr(row, c);
    // strchr also finds the terminating zero, so c is tested to keep character 0 from matching.
    return p && c ? static_cast<int>(p - row) : -1;
}

}  // namespace

// When this returns false, key has still been overwritten, with scan code 0.
bool KeyForChar(char c, KeyStroke& key) {
    auto ch = static_cast<uint8_t>(c);
    int i;
    key = {0, ch, false};
    // '2' and '@' both have index 1 and so share scan code 03h.
    if ((i = FindIn(cRow1, c)) >= 0 || (i = FindIn(cRow1Shift, c)) >= 0) key.scan = static_cast<uint8_t>(0x02 + i);
    else if ((i = FindIn(cRow2, c)) >= 0 || (i = FindIn(cRow2Shift, c)) >= 0) key.scan = static_cast<uint8_t>(0x10 + i);
    else if ((i = FindIn(cRow3, c)) >= 0 || (i = FindIn(cRow3Shift, c)) >= 0) key.scan = static_cast<uint8_t>(0x1E + i);
    else if ((i = FindIn(cRow4, c)) >= 0 || (i = FindIn(cRow4Shift, c)) >= 0) key.scan = static_cast<uint8_t>(0x2C + i);
    else if (c == '`' || c == '~') key.scan = 0x29;
    else if (c == '\\' || c == '|') key.scan = 0x2B;
    else if (c == ' ') key.scan = 0x39;
    else return false;
    return true;
}

bool KeyForName(const std::string& name, KeyStroke& key) {
    if (name.size() == 1) return KeyForChar(name[0], key);
    for (const Named& n : cNamed)
        if (name == n.name) {
            key = {n.scan, n.ch, n.enhancedOnly};
            return true;
        }
    // Exactly five characters, one after the plus; "Alt+Up" is longer and comes from the table.
    if (name.size() == 5 && name.compare(0, 4, "Alt+") == 0) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[4])));
        int i;
        // Alt+1 gives 78h and Alt+0, at index 9, gives 81h.
        if ((i = FindIn("1234567890", c)) >= 0) {
            key = {static_cast<uint8_t>(0x78 + i), 0, false};
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) && KeyForChar(c, key)) {
            // Alt+A keeps the scan code 1Eh but has no character, so Inkey reports it as an
            // extended key.
            key.ch = 0;
            return true;
        }
    }
    return false;
}

}  // namespace platform
