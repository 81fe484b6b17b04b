// Whole screens for the dialog tests: characters and attributes read from
// video memory or from the headless console's snapshots, the expected
// screens painted cell by cell, and the comparison of the two.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

struct Screen {
    std::array<std::array<uint8_t, 80>, 25> ch{};
    std::array<std::array<uint8_t, 80>, 25> attr{};

    uint8_t& Ch(int row, int col) { return ch[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
    uint8_t& Attr(int row, int col) { return attr[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
    uint8_t Ch(int row, int col) const { return ch[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
    uint8_t Attr(int row, int col) const {
        return attr[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
    }

    // Writes `text` from (row, col) in attribute `attribute`.
    void Put(int row, int col, const std::string& text, uint8_t attribute);
    void Put(int row, int col, uint8_t code, uint8_t attribute);
    // Recolours `count` cells from (row, col).
    void Recolour(int row, int col, int count, uint8_t attribute);
};

// The attribute byte of colours (fore, back); 32 (black) counts as 0.
uint8_t AttrOf(int fore, int back);

// The visible page as it is in video memory now.
Screen CaptureScreen();

// The screens of a headless run whose script always has "snapshot"
// immediately followed by "attributes".
std::vector<Screen> ParseSnapshots(const std::string& out);

// Empty when both screens are the same; otherwise the differing cells (at
// most a dozen) for the failure message. Character codes 0 and 32 look the
// same in a snapshot and count as equal.
std::string ScreenDifferences(const Screen& expected, const Screen& actual);

#define EXPECT_SCREEN(expected, actual) \
    EXPECT_EQ(::testing_support::ScreenDifferences((expected), (actual)), "")

// Looks of a command button as the toolkit draws it.
enum class ButtonLook { Normal, Focus, Held, HeldFocus, Disabled };

// Paints a command button with caption `caption` ("&" marks the hot
// letter) at (row, col) in a window of colours (fore, back).
void PaintButton(Screen& s, int row, int col, const std::string& caption, ButtonLook look, int windowFore,
                 int windowBack);

// How a list box should look: frame, item rows from `topItem`, the
// selection bar, and the scroll bar with its thumb on track row `thumb`
// (1 = the row under the up arrow; 0 when no thumb is drawn).
struct ListLook {
    int row = 0, col = 0, rows = 0, cols = 0;
    std::vector<std::string> items;
    int topItem = 1;
    int selected = 0;
    bool hideSelection = false;
    bool ownerDrawn = false;   // no item rows are drawn
    int thumb = 0;
    int fore = 0, back = 7;    // the window's colours
};
void PaintListBox(Screen& s, const ListLook& look);

// A machine whose clock moves only with the program's platform calls and
// the test's own steps (never with host processor time), in a directory of
// its own, so that an assertion log of one case cannot meet another.
class DialogTest : public MachineTest {
protected:
    platform::MachineConfig Config() override;
    void SetUp() override;

    // The three lines of the assertion log, "" when there is none.
    std::string AssertionLog() const;
    // Runs `body`, which must end the program through an assertion; returns
    // the log it left ("" when the program did not end).
    std::string FailureOf(const std::function<void()>& body);

    // Machine time to just after the next clock tick.
    static void AdvanceToNextTick();

private:
    TempCurrentDir dir_;   // the assertion log of each case lands here
};

}  // namespace testing_support
