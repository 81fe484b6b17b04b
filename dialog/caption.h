// Caption helpers shared by the check box, the option button and the label:
// the "&" that marks the hot letter, and the hot-key test of a later call.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/controls.h"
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

}  // namespace dialog
