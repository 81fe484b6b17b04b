// Caption helpers shared by the captioned controls: the "&" that marks the
// hot letter and the hot-key test of a later call; and the mouse and focus
// keys that the check box and the option button handle alike.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/keyboard.h"

namespace dialog {

// The caption as drawn (first "&" removed) and the 1-based position of the
// hot letter in it (0 when there is none; a trailing "&" marks no letter).
inline void SplitCaption(const std::string& caption, std::string& text, int16_t& hot) {
    size_t amp = caption.find('&');
    text = caption;
    hot = 0;
    if (amp == std::string::npos) return;
    text.erase(amp, 1);
    if (amp < text.size()) hot = static_cast<int16_t>(amp + 1);
}

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// hotKey and altKey of a captioned control, from the shown text and the
// hot letter's position.
inline void SetHotKey(const std::string& text, int16_t hot, char& hotKey, int16_t& altKey) {
    hotKey = 0;
    altKey = 0;
    if (hot < 1 || static_cast<size_t>(hot) > text.size()) return;
    char letter = text[static_cast<size_t>(hot - 1)];
    hotKey = UpperAscii(letter);
    altKey = general::AltKeyCode(std::string(1, letter));
}

// The hot-key rule of the captioned controls: the plain letter counts
// unless the focused control takes typed characters; Alt plus the letter
// counts whatever has the focus.
inline bool HotKeyHit(char hotKey, int16_t altKey, const std::string& keyText, int16_t keyCode) {
    if (altKey == 0) return false;
    if (keyText.size() == 1 && UpperAscii(keyText[0]) == hotKey) {
        int16_t active = ActiveControlType();
        if (active != cCtlDropDownSearch && active != cCtlListBoxSearch && active != cCtlTextBox) return true;
    }
    return keyCode == altKey;
}

// The press of a check box or option button, whose area is its row from
// `col` to `lastCol`: a press that starts there while nobody holds the
// mouse gives the control the focus and is held by it. Returns true when
// the held press is let go over the area; let go elsewhere it does nothing.
inline bool ReleasedOnControl(int16_t index, int16_t row, int16_t col, int16_t lastCol, int16_t& held,
                              int16_t mouseRow, int16_t mouseCol, int16_t mouseDown) {
    DialogModuleState& d = Dialog();
    bool inArea = mouseRow == row && mouseCol >= col && mouseCol <= lastCol;
    if (mouseDown != 0) {
        if (inArea && held == 0 && d.sMouseCaptured == 0) {
            SetActiveControl(index, 0);
            held = -1;
            d.sMouseCaptured = -1;
        }
        return false;
    }
    if (held == 0) return false;
    held = 0;
    d.sMouseCaptured = 0;
    return inArea;
}

// The focus direction of Tab, Shift+Tab and the four arrows (as
// SetActiveControl takes it); 0 for any other key.
inline int16_t FocusDirection(int16_t keyCode) {
    switch (keyCode) {
        case 9: return 1;
        case 271: return 2;
        case 328: return 3;
        case 336: return 4;
        case 331: return 5;
        case 333: return 6;
        default: return 0;
    }
}

// The keys of a focused check box or option button besides Space: Tab,
// Shift+Tab and the arrows move the focus from it, Insert switches the
// typing mode; each uses the key. Other keys are left for the other controls.
inline void FocusKey(int16_t index, int16_t keyCode) {
    DialogModuleState& d = Dialog();
    if (const int16_t direction = FocusDirection(keyCode)) {
        SetActiveControl(index, direction);
    } else if (keyCode == 338) {
        d.sOverwriteMode = static_cast<int16_t>(~d.sOverwriteMode);
    } else {
        return;
    }
    d.sReadNewKey = -1;
}

}  // namespace dialog
