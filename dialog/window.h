// The screen and window toolkit: screen set-up, colours and attributes, the
// window stack on display pages with frames and shadows, the message box,
// window text output and the progress box.
#pragma once

#include <cstdint>
#include <string>

#include "general/bounded_array.h"

namespace dialog {

// ---------------------------------------------------------------- screen
constexpr int16_t cBlack = 32;     // black, non-zero so that 0 can mean "default"
constexpr int16_t cHiWhite = 15;

void InitScreen();
void DisableBlink();
void SetColor(int16_t fore, int16_t back);
void SetAttribute(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t fore, int16_t back);
int16_t ScreenChar(int16_t row, int16_t col);
int16_t ScreenAttr(int16_t row, int16_t col);
void HideCursor();
void ShowCursor();

// ---------------------------------------------------------------- windows
struct WindowSpec {
    int16_t row = 0;
    int16_t col = 0;
    int16_t rows = 0;
    int16_t cols = 0;
    int16_t border = 0;
    int16_t fore = 0;
    int16_t back = 0;
    int16_t titleFore = 0;
    int16_t titleBack = 0;
    int16_t noShadow = 0;
    int16_t noDimming = 0;
    int16_t titleBar = 0;
};

struct WindowState {
    int16_t row = 0;
    int16_t col = 0;
    int16_t rows = 0;
    int16_t cols = 0;
    int16_t fore = 0;
    int16_t back = 0;
    int16_t titleBar = 0;
    int16_t activeControl = 0;
    int16_t controlCount = 0;
};

void OpenWindow(const WindowSpec& win, const std::string& title);
void CloseWindow();
void PrintFrame(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t border, int16_t fill,
                const std::string& title);
void Shadow(int16_t row, int16_t col, int16_t rows, int16_t cols);
int16_t ActiveControl();
// The colours of the top window, or the current ones when no window is open.
void SetWindowColors();

// ---------------------------------------------------------------- message box
constexpr int16_t cMbOk = 1;
constexpr int16_t cMbOkCancel = 2;
constexpr int16_t cMbRetryCancel = 4;
constexpr int16_t cMbYesNo = 8;
constexpr int16_t cMbYesNoCancel = 16;

int16_t MessageBox(const WindowSpec& win, int16_t style, int16_t defaultButton, const std::string& title,
                   const general::TextList& msg);

// ---------------------------------------------------------------- text output
void OpenDesktop(int16_t fore, int16_t back, const std::string& fill);
void PrintText(int16_t row, int16_t col, const std::string& text);
void PrintOutput(const std::string& text);

// ---------------------------------------------------------------- progress box
void ProgressBox(int16_t row, int16_t col, int16_t cols, int16_t percent);

}  // namespace dialog
