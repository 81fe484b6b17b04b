// Console-style input at the text cursor: a single-key choice and a line
// editor.
#pragma once

#include <cstdint>
#include <string>

namespace general {

// Writes "prompt [K/E/Y/S]: " and the default answer, then waits for one of
// the keys: returns its position in keys (from 1), or defaultAnswer for
// Enter or Space. keys is upper-cased in place. Other keys sound a tone.
int16_t Choice(const std::string& prompt, std::string& keys, int16_t defaultAnswer);

// On a new line after the prompt, lets the user edit `text`; returns it in
// place on Enter (or Esc on an empty line).
void EditLine(const std::string& prompt, std::string& text);

}  // namespace general
