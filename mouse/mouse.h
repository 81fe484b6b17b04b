// Mouse services in text cells (rows 1..25, columns 1..80) over the mouse
// driver's 640x200 grid. Without a driver every operation does nothing and
// the mouse reads as row 0, column 0 with no button down.
#pragma once

#include <cstdint>

namespace mouse {

struct MouseModuleState {
    int16_t sMouseReady = 0;
    int16_t sMousePresent = 0;
};
MouseModuleState& MouseModule();

void MouseInit();
void GetMouseState(int16_t& row, int16_t& col, int16_t& leftButton, int16_t& rightButton);
void HideMouseCursor();
void ShowMouseCursor();
void HideMouseCursorIf(int16_t row, int16_t col, int16_t rows, int16_t cols);
void SetMousePosition(int16_t row, int16_t col);
void SetMouseTextCursor(int16_t screenMask, int16_t cursorMask);

}  // namespace mouse
