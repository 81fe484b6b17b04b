// Keyboard input through the BIOS: the enhanced services when the BIOS has
// them (they also give Alt+Up, Alt+Down and the grey keys), else the plain
// key read. Which one is used is found out once, on first use.
#include "general/keyboard.h"

#include <cctype>

#include "general/helpers.h"
#include "general/state.h"
#include "platform/platform.h"

namespace general {
namespace {

constexpr int16_t cTestKey = 0xFF;    // scan and character of the test keystroke
constexpr int cDetectionReads = 16;

// Pushes a test keystroke and looks for it through the enhanced services:
// only a BIOS that has them gives it back.
void DetectEnhancedService(KeyboardDetection& d) {
    while (!platform::Inkey().empty()) {
    }
    int16_t failed = 0;
    StuffKey(cTestKey, cTestKey, failed);
    if (failed == 0) {
        for (int i = 0; i < cDetectionReads; ++i) {
            int16_t available = 0, scan = 0, ch = 0;
            CheckEnhancedKey(available, scan, ch);
            if (available == 0) break;
            ReadEnhancedKey(scan, ch);
            if (scan == cTestKey && ch == cTestKey) {
                d.enhanced = -1;
                break;
            }
        }
    }
    d.detected = -1;
}

void NoKey(std::string& keyText, int16_t& keyCode) {
    keyText.clear();
    keyCode = 0;
}

// Text and code of a keystroke: character 0 marks an extended key, and so
// does E0h from the enhanced services (the grey keys).
void KeyFromCodes(int16_t scan, int16_t ch, bool enhanced, std::string& keyText, int16_t& keyCode) {
    if (ch == 0 || (enhanced && ch == 0xE0)) {
        keyText = std::string(1, '\0') + static_cast<char>(scan);
        keyCode = static_cast<int16_t>(256 + scan);
    } else {
        keyText = std::string(1, static_cast<char>(ch));
        keyCode = ch;
    }
}

}  // namespace

void GetKey(std::string& keyText, int16_t& keyCode) {
    KeyboardDetection& d = General().getKey;
    if (d.detected != -1) DetectEnhancedService(d);
    if (d.enhanced == -1) {
        int16_t available = 0, scan = 0, ch = 0;
        CheckEnhancedKey(available, scan, ch);
        if (available == 0) return NoKey(keyText, keyCode);
        ReadEnhancedKey(scan, ch);
        d.lastScan = scan;
        d.lastChar = ch;
        return KeyFromCodes(scan, ch, true, keyText, keyCode);
    }
    keyText = platform::Inkey();
    switch (keyText.size()) {
        case 0: keyCode = 0; break;
        case 1: keyCode = static_cast<unsigned char>(keyText[0]); break;
        default: keyCode = static_cast<int16_t>(256 + static_cast<unsigned char>(keyText[1])); break;
    }
}

void PeekKey(std::string& keyText, int16_t& keyCode) {
    KeyboardDetection& d = General().peekKey;
    if (d.detected != -1) DetectEnhancedService(d);
    int16_t scan = 0, ch = 0;
    if (d.enhanced == -1) {
        int16_t available = 0;
        CheckEnhancedKey(available, scan, ch);
        if (available == 0) return NoKey(keyText, keyCode);
    } else {
        platform::Registers r;
        r.ax = 0x0100;   // look at the next keystroke without removing it
        platform::Interrupt(0x16, r);
        if (r.zero) return NoKey(keyText, keyCode);
        scan = HiByte(static_cast<int16_t>(r.ax));
        ch = LoByte(static_cast<int16_t>(r.ax));
    }
    d.lastScan = scan;
    d.lastChar = ch;
    KeyFromCodes(scan, ch, d.enhanced == -1, keyText, keyCode);
}

int16_t AltKeyCode(const std::string& text) {
    static const std::string cHotKeys = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
    // An empty text or one outside the table gets a code that no key gives,
    // so the control has no hot key.
    if (text.empty()) return -1;
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t found = cHotKeys.find(upper);
    if (found == std::string::npos) return -1;
    const auto position = static_cast<int16_t>(found + 1);
    if (position <= 10) return static_cast<int16_t>(375 + position);        // 1..9, 0: scan 78h..81h
    if (position <= 20) return static_cast<int16_t>(272 + position - 11);   // Q..P: scan 10h..19h
    if (position <= 29) return static_cast<int16_t>(286 + position - 21);   // A..L: scan 1Eh..26h
    return static_cast<int16_t>(300 + position - 30);                       // Z..M: scan 2Ch..32h
}

void PressAnyKey(const std::string& action) {
    platform::PrintLineBreak();
    platform::PrintText("Press any key to " + action + "...");
    while (platform::Inkey().empty()) {
    }
}

void StuffKey(int16_t scanCode, int16_t charCode, int16_t& failed) {
    platform::Registers r;
    int16_t cx = 0;
    SetWord(cx, scanCode, charCode);
    r.ax = 0x0500;
    r.cx = static_cast<uint16_t>(cx);
    platform::Interrupt(0x16, r);
    if (LoByte(static_cast<int16_t>(r.ax)) != 0) failed = -1;
}

void CheckEnhancedKey(int16_t& available, int16_t& scanCode, int16_t& charCode) {
    platform::Registers r;
    r.ax = 0x1100;
    platform::Interrupt(0x16, r);
    if (r.zero) {
        available = 0;
        scanCode = 0;
        charCode = 0;
        return;
    }
    available = -1;
    scanCode = HiByte(static_cast<int16_t>(r.ax));
    charCode = LoByte(static_cast<int16_t>(r.ax));
}

void ReadEnhancedKey(int16_t& scanCode, int16_t& charCode) {
    platform::Registers r;
    r.ax = 0x1000;
    platform::Interrupt(0x16, r);
    scanCode = HiByte(static_cast<int16_t>(r.ax));
    charCode = LoByte(static_cast<int16_t>(r.ax));
}

int16_t ShiftKeyDown() { return (ReadFarByte(0x40, 0x17) & 0x03) != 0 ? -1 : 0; }
int16_t CtrlKeyDown() { return (ReadFarByte(0x40, 0x17) & 0x04) != 0 ? -1 : 0; }

}  // namespace general
