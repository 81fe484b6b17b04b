// Keyboard input: key texts and key codes (0 no key, 1..255 a character,
// 256 + scan code an extended key), the BIOS keyboard primitives, the Alt
// hot-key codes and the shift-state readers.
#pragma once

#include <cstdint>
#include <string>

namespace general {

void GetKey(std::string& keyText, int16_t& keyCode);    // never waits
void PeekKey(std::string& keyText, int16_t& keyCode);   // leaves the key in the buffer
int16_t AltKeyCode(const std::string& text);
void PressAnyKey(const std::string& action);
void StuffKey(int16_t scanCode, int16_t charCode, int16_t& failed);
void CheckEnhancedKey(int16_t& available, int16_t& scanCode, int16_t& charCode);
void ReadEnhancedKey(int16_t& scanCode, int16_t& charCode);
int16_t ShiftKeyDown();
int16_t CtrlKeyDown();

}  // namespace general
