// Mouse services in text cells: driver detection through the INT 33h
// vector, the cell and button conversions, hiding and showing, the
// rectangle test and the checks of the two checking operations.
#include <fstream>
#include <sstream>

#include "mouse/mouse.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::MouseSetup;
using testing_support::RunUntilEnd;

class MouseTest : public testing_support::MachineTest {
protected:
    // Starts a machine that differs from the fixture's own configuration only in its mouse.
    // Anything patched into memory has to be patched after this call.
    void StartWith(MouseSetup setup) {
        platform::MachineConfig config = Config();
        config.mouse = setup;
        Start(config);
    }
    // Looked up on each call so that it follows the current machine; do not keep the reference
    // across a Start.
    platform::MouseState& Driver() { return platform::CurrentMachine().mouse; }
    // Read in binary so that the CR LF line ends can be compared exactly. A log that does not
    // exist gives an empty string.
    std::string Log() {
        std::ifstream in("errorlog.bas", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The error log is opened by a relative name, so the current directory decides which log the
    // tests see.
    testing_support::TempCurrentDir dir;
};

TEST_F(MouseTest, DriverFoundAndResetOnFirstUse) {
    EXPECT_EQ(mouse::MouseModule().sMouseReady, 0);
    // Moves the mouse away from the middle first. Without a reset on first use, GetMouseState
    // would report row 50 / 8 + 1 = 7 and column 100 / 8 + 1 = 13.
    platform::SetMouse(100, 50, 0);
    int16_t row = 0, col = 0, left = 0, right = 0;
    mouse::GetMouseState(row, col, left, right);
    // Flags follow BASIC, with -1 for true. Ready means that the search for a driver has been
    // made, present that it found one.
    EXPECT_EQ(mouse::MouseModule().sMouseReady, -1);
    EXPECT_EQ(mouse::MouseModule().sMousePresent, -1);
    // The reset put the mouse in the middle of the screen, cursor hidden.
    EXPECT_EQ(row, 13);
    EXPECT_EQ(col, 41);
    // The cursor shows at 0 and is hidden below that.
    EXPECT_EQ(Driver().showCounter, -1);
    mouse::ShowMouseCursor();
    EXPECT_EQ(Driver().showCounter, 0);
    mouse::HideMouseCursor();
    EXPECT_EQ(Driver().showCounter, -1);
}

TEST_F(MouseTest, NoDriverBehindTheVector) {
    struct Case {
        const char* what;
        MouseSetup setup;
        // Changes the started machine's memory, or is null for no change. A plain function
        // pointer, so the lambdas cannot capture anything.
        void (*patch)();
    } cases[] = {
        {"--no-mouse: vector 0000:0000", MouseSetup::None, nullptr},
        {"vector at the BIOS's bare IRET", MouseSetup::BareIret, nullptr},
        // A driver is installed, but the vector leads elsewhere: it must not be called.
        {"vector cleared", MouseSetup::Driver, [] {
             // The INT 33h vector lies at 33h * 4 = CCh in segment 0 and takes four bytes, offset
             // and segment.
             for (uint16_t i = 0; i < 4; ++i) platform::PokeByte(0, static_cast<uint16_t>(0xCC + i), 0);
         }},
        {"handler starts with IRET", MouseSetup::Driver, [] { platform::PokeByte(0xC800, 0x0010, 0xCF); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.setup);
        // Has to run before the first mouse call, because the search for the driver is made once
        // and then remembered.
        if (c.patch) c.patch();
        // A position and both buttons that must not show up in the results: zeros below mean that
        // the driver was not asked.
        platform::SetMouse(100, 50, 3);
        // Starting from 9 proves that the call itself writes the zeros.
        int16_t row = 9, col = 9, left = 9, right = 9;
        mouse::GetMouseState(row, col, left, right);
        // Ready is set even though nothing was found.
        EXPECT_EQ(mouse::MouseModule().sMouseReady, -1);
        EXPECT_EQ(mouse::MouseModule().sMousePresent, 0);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(col, 0);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0);
        mouse::ShowMouseCursor();
        mouse::SetMousePosition(25, 80);
        mouse::SetMouseTextCursor(0x1234, 0x5678);
        mouse::HideMouseCursorIf(1, 1, 25, 80);
        // The driver saw nothing: no reset, no show, no move, no masks.
        EXPECT_EQ(Driver().x, 100);
        EXPECT_EQ(Driver().y, 50);
        EXPECT_EQ(Driver().showCounter, -1);
        EXPECT_NE(Driver().screenMask, 0x1234);
        EXPECT_EQ(Driver().polls, 0u);
    }
}

TEST_F(MouseTest, CellsAndButtonsFromTheDriverGrid) {
    // The cell is the position divided by 8, rounded down, plus 1: 7 is still cell 1, 8 is cell 2
    // and 639 is column 80. Bit 0 of buttons is the left button, bit 1 the right.
    struct Case { int x, y, buttons; int16_t row, col, left, right; } cases[] = {
        {0, 0, 0, 1, 1, 0, 0},       {639, 199, 0, 25, 80, 0, 0}, {7, 7, 0, 1, 1, 0, 0},
        {8, 8, 0, 2, 2, 0, 0},       {320, 100, 0, 13, 41, 0, 0}, {632, 192, 0, 25, 80, 0, 0},
        {0, 0, 1, 1, 1, -1, 0},      {0, 0, 2, 1, 1, 0, -1},      {0, 0, 3, 1, 1, -1, -1},
    };
    // Makes the reset happen now. Left to the first GetMouseState, it would move the mouse to the
    // middle and spoil the first case.
    mouse::MouseInit();
    for (const auto& c : cases) {
        platform::SetMouse(c.x, c.y, c.buttons);
        int16_t row = 0, col = 0, left = 0, right = 0;
        mouse::GetMouseState(row, col, left, right);
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(left, c.left) << c.buttons;
        EXPECT_EQ(right, c.right) << c.buttons;
    }
}

TEST_F(MouseTest, SetMousePositionSendsTheCellsTopLeftCorner) {
    struct Case { int16_t row, col; int x, y; } cases[] = {{25, 80, 632, 192}, {1, 1, 0, 0}, {13, 41, 320, 96}};
    for (const auto& c : cases) {
        // Sends (cell - 1) * 8, so column 80 becomes 632. As the first mouse call of the test it
        // must also do the reset before the move; otherwise the read-back below would give the
        // middle of the screen.
        mouse::SetMousePosition(c.row, c.col);
        EXPECT_EQ(Driver().x, c.x);
        EXPECT_EQ(Driver().y, c.y);
        int16_t row = 0, col = 0, left = 0, right = 0;
        mouse::GetMouseState(row, col, left, right);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
}

TEST_F(MouseTest, HideMouseCursorIfHidesOnlyWhenTheMouseIsInside) {
    // The mouse is at row 10, column 20. A rectangle from 5,15 of 6 by 6 ends at 5 + 6 - 1 = 10
    // and 20, so its last cell holds the mouse; of 5 by 5 it ends at 9,19 and misses. With no rows
    // or no columns it is empty and hides nothing.
    struct Case { int16_t row, col, rows, cols; bool hides; } cases[] = {
        {10, 20, 1, 1, true},  {1, 1, 25, 80, true},  {5, 15, 6, 6, true},   {10, 20, 16, 61, true},
        {11, 20, 1, 1, false}, {10, 21, 5, 5, false}, {5, 15, 5, 5, false},  {1, 1, 9, 80, false},
        {10, 20, 0, 5, false}, {10, 20, 5, 0, false}, {10, 20, 0, 0, false}, {1, 1, 25, 19, false},
    };
    for (const auto& c : cases) {
        mouse::SetMousePosition(10, 20);
        mouse::ShowMouseCursor();
        // Showing a cursor that is already visible leaves the counter at 0, so every case starts
        // from the same state whether or not the one before hid it.
        ASSERT_EQ(Driver().showCounter, 0);
        mouse::HideMouseCursorIf(c.row, c.col, c.rows, c.cols);
        EXPECT_EQ(Driver().showCounter, c.hides ? -1 : 0)
            << c.row << "," << c.col << " " << c.rows << "x" << c.cols;
        mouse::ShowMouseCursor();
    }
}

// A check that fails logs its condition and ends the program with error 5;
// only the first failed check of a call is logged.
struct CheckCase {
    const char* what;
    void (*call)();
    const char* procedure;
    const char* condition;
};

// Cases with two faults fix the order of the checks: row, lastRow, col, lastCol. The last row is
// row + rows - 1, so 25 with 2 rows gives 26. With 32767 rows, 1 + 32767 does not fit 16 bits and
// would turn negative, so the sum must be made in a wider type for the check to catch it.
const CheckCase cChecks[] = {
    {"row 0 and lastCol 81", [] { mouse::HideMouseCursorIf(0, 1, 1, 81); }, "HideMouseCursorIf", "row < 1"},
    {"lastRow 26", [] { mouse::HideMouseCursorIf(25, 1, 2, 1); }, "HideMouseCursorIf", "lastRow > 25"},
    {"lastRow 26 and col 0", [] { mouse::HideMouseCursorIf(1, 0, 26, 1); }, "HideMouseCursorIf", "lastRow > 25"},
    {"col 0", [] { mouse::HideMouseCursorIf(1, 0, 1, 1); }, "HideMouseCursorIf", "col < 1"},
    {"lastCol 81", [] { mouse::HideMouseCursorIf(1, 80, 1, 2); }, "HideMouseCursorIf", "lastCol > 80"},
    {"rows that would wrap 16 bits", [] { mouse::HideMouseCursorIf(1, 1, 32767, 1); }, "HideMouseCursorIf",
     "lastRow > 25"},
    {"row 0", [] { mouse::SetMousePosition(0, 5); }, "SetMousePosition", "row < 1 OR row > 25"},
    {"row 26 and col 81", [] { mouse::SetMousePosition(26, 81); }, "SetMousePosition", "row < 1 OR row > 25"},
    {"col 0", [] { mouse::SetMousePosition(5, 0); }, "SetMousePosition", "col < 1 OR col > 80"},
    {"col 81", [] { mouse::SetMousePosition(5, 81); }, "SetMousePosition", "col < 1 OR col > 80"},
};

TEST_F(MouseTest, FailedChecksAreLoggedAndEndTheProgram) {
    // Bad arguments end the program with or without a driver, so the checks cannot depend on one
    // being found.
    for (MouseSetup setup : {MouseSetup::Driver, MouseSetup::None}) {
        for (const CheckCase& c : cChecks) {
            SCOPED_TRACE(std::string(c.procedure) + ": " + c.what);
            StartWith(setup);
            // Clears the log of the case before, so that the comparison sees this case's entry
            // alone.
            std::remove("errorlog.bas");
            EXPECT_EQ(RunUntilEnd(c.call), platform::cExitFatalError);
            EXPECT_EQ(Log(), std::string("' MOUSE\r\n' ") + c.procedure + "\r\n' " + c.condition + "\r\n");
            // rfind with position 0 tests for a prefix. The text stops before the line number,
            // which changes whenever mouse.cpp is edited.
            EXPECT_EQ(testing_support::ScreenRow(1).rfind("Illegal function call in module MOUSE at mouse.cpp:", 0),
                      0u)
                << testing_support::ScreenRow(1);
        }
    }
}

TEST_F(MouseTest, RectanglesAndCellsAtTheEdgesPassTheChecks) {
    mouse::HideMouseCursorIf(25, 80, 1, 1);
    mouse::HideMouseCursorIf(1, 1, 25, 80);
    mouse::SetMousePosition(1, 1);
    mouse::SetMousePosition(25, 80);
    // No log file means that no check failed; these are the outermost values that must still be
    // accepted.
    EXPECT_FALSE(std::ifstream("errorlog.bas").good());
}

TEST_F(MouseTest, SetMouseTextCursorShowsTheCursorWithTheMasks) {
    mouse::SetMouseTextCursor(0x77FF, 0x7F00);
    // Setting the masks also shows the cursor, without a call to ShowMouseCursor.
    EXPECT_EQ(Driver().showCounter, 0);
    EXPECT_EQ(Driver().screenMask, 0x77FF);
    EXPECT_EQ(Driver().cursorMask, 0x7F00);
}

TEST_F(MouseTest, InitKeepsATextScreenAndSetsUpAnyOther) {
    platform::Locate(3, 3);
    platform::PrintText("kept");
    mouse::MouseInit();
    EXPECT_EQ(testing_support::ScreenRow(3).substr(2, 4), "kept");

    // A fresh machine, so that MouseInit meets a screen it has not dealt with yet.
    Start(Config());
    platform::PrintText("lost");
    // 0040:0049 is the BIOS's current video mode and 0040:004A its number of columns. Only the
    // mode byte is changed here, and that alone must lead to a switch to mode 3, which clears the
    // screen.
    platform::PokeByte(0x40, 0x49, 0x13);   // a graphics mode
    mouse::MouseInit();
    EXPECT_EQ(platform::PeekByte(0x40, 0x49), 3);
    EXPECT_EQ(platform::PeekByte(0x40, 0x4A), 80);
    EXPECT_EQ(testing_support::ScreenRow(1), std::string(80, ' '));
}

}  // namespace
