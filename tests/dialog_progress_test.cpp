// The progress box: geometry, the bar and the percentage, and its checks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialog/state.h"
#include "dialog/window.h"
#include "tests/support/fixture.h"
#include "tests/support/scene.h"

namespace {

// Draws the progress box on the simulated machine and reads characters and attributes back from
// the screen. A call with percent 0 lays out a box and stores its geometry in the dialog state;
// later calls pass zeros for the position and draw into that box. Two parameterised suites build
// on this fixture: one compares the bar and its text after a run of updates, the other the logged
// condition and exit status of calls that may break a rule.
class ProgressTest : public testing_support::MachineTest {
protected:
    // A window in high white on blue covering the screen.
    void OpenWindow() {
        dialog::WindowSpec win;
        win.row = 1, win.col = 1, win.rows = 25, win.cols = 80, win.fore = 15, win.back = 1;
        dialog::OpenWindow(win, "");
    }
};

// The high half of an attribute byte is the background and the low half the foreground, so inverse
// turns 15 on 1 into 1 on 15.
constexpr int cNormal = 0x1F;
constexpr int cInverse = 0xF1;
const std::string cBlock(1, '\xDB');

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Column 0 centres the box: 40 columns leave 20 on either side, so the frame runs from 21 to 60.
// The bar keeps one blank inside each border, 23 to 58, and the four text cells start at 21 + 40 /
// 2 - 2 = 39.
TEST_F(ProgressTest, FirstCallCentresTheFrameAndShowsZero) {
    OpenWindow();
    dialog::ProgressBox(10, 0, 40, 0);
    const dialog::DialogModuleState::Progress& p = dialog::Dialog().progress;
    EXPECT_EQ(p.barRow, 11);
    EXPECT_EQ(p.barFirst, 23);
    EXPECT_EQ(p.barLast, 58);
    EXPECT_EQ(p.barWidth, 36);
    EXPECT_EQ(p.textCol, 39);
    // single-line frame over rows 10 to 12, columns 21 to 60, blank inside
    EXPECT_EQ(scene::Chars(10, 21, 1), "\xDA");
    EXPECT_EQ(scene::Chars(10, 22, 38), std::string(38, '\xC4'));
    EXPECT_EQ(scene::Chars(10, 60, 1), "\xBF");
    EXPECT_EQ(scene::Chars(11, 21, 1), "\xB3");
    EXPECT_EQ(scene::Chars(11, 60, 1), "\xB3");
    EXPECT_EQ(scene::Chars(12, 21, 1), "\xC0");
    EXPECT_EQ(scene::Chars(12, 60, 1), "\xD9");
    EXPECT_EQ(scene::Chars(11, 22, 38), std::string(17, ' ') + "  0%" + std::string(17, ' '));
    // nothing outside the frame
    EXPECT_EQ(scene::Chars(10, 20, 1), " ");
    EXPECT_EQ(scene::Chars(10, 61, 1), " ");
    EXPECT_EQ(scene::Chars(13, 21, 40), std::string(40, ' '));
    for (int col = 21; col <= 60; ++col) EXPECT_EQ(scene::Attr(11, col), cNormal) << "column " << col;
}

struct BarCase {
    const char* name;
    std::vector<int16_t> updates;   // after the first call
    std::string bar;                // columns 23 to 58
    int inverse;                    // leading text cells (39..) shown inverse
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ProgressBar : public ProgressTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBar, GrowsTheBarAndInvertsTheReachedText) {
    const BarCase& c = GetParam();
    OpenWindow();
    dialog::ProgressBox(10, 0, 40, 0);
    // Row, column and width are zero because an update takes them from the stored box; on a first
    // call row 0 would be refused.
    for (int16_t percent : c.updates) dialog::ProgressBox(0, 0, 0, percent);
    EXPECT_EQ(scene::Chars(11, 23, 36), c.bar);
    for (int col = 39; col <= 42; ++col)
        EXPECT_EQ(scene::Attr(11, col), col < 39 + c.inverse ? cInverse : cNormal) << "column " << col;
    // Bar blocks keep the normal attribute; inversion is for text cells the bar has reached.
    for (int col : {22, 23, 38, 43, 58, 59}) EXPECT_EQ(scene::Attr(11, col), cNormal) << "column " << col;
    // the frame stays
    EXPECT_EQ(scene::Chars(11, 21, 1), "\xB3");
    EXPECT_EQ(scene::Chars(11, 22, 1), " ");
    EXPECT_EQ(scene::Chars(11, 59, 1), " ");
    EXPECT_EQ(scene::Chars(11, 60, 1), "\xB3");
}

// The expected bars fit 36 * percent / 100 in whole division plus one cell, held to 36. At 50 that
// is 19 cells, columns 23 to 41, so three text cells are inverse; at 98 it is 35 + 1, already
// full.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBar,
    ::testing::Values(
        BarCase{"One", {1}, cBlock + std::string(15, ' ') + "  1%" + std::string(16, ' '), 0},
        BarCase{"Fifty", {50}, Repeat(cBlock, 16) + " 50%" + std::string(16, ' '), 3},
        BarCase{"NinetyEightFillsAll", {98}, Repeat(cBlock, 16) + " 98%" + Repeat(cBlock, 16), 4},
        BarCase{"Hundred", {100}, Repeat(cBlock, 16) + "100%" + Repeat(cBlock, 16), 4},
        BarCase{"Steps", {5, 25, 50, 75}, Repeat(cBlock, 16) + " 75%" + Repeat(cBlock, 8) + std::string(8, ' '), 4},
        // a smaller percent does not shrink the bar; the text is rewritten
        BarCase{"NeverShrinks", {50, 10}, Repeat(cBlock, 16) + " 10%" + std::string(16, ' '), 0}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// Zero percent is what separates a new box from an update, so the second call at 100 must land in
// the small box.
TEST_F(ProgressTest, PercentZeroStartsANewBox) {
    OpenWindow();
    dialog::ProgressBox(10, 0, 40, 0);
    dialog::ProgressBox(0, 0, 0, 100);
    dialog::ProgressBox(3, 5, 10, 0);
    dialog::ProgressBox(0, 0, 0, 100);
    // box at rows 3..5, columns 5..14: bar 7..12, text at 5 + 5 - 2 = 8
    EXPECT_EQ(scene::Chars(4, 5, 10), "\xB3 " + cBlock + "100%" + cBlock + " \xB3");
    // the first box is left as it was drawn
    EXPECT_EQ(scene::Chars(11, 39, 4), "100%");
}

struct CheckCase {
    const char* name;
    bool openWindow;
    std::vector<std::vector<int16_t>> calls;   // row, col, cols, percent
    const char* log;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ProgressChecks : public ProgressTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProgressChecks, FailedCheckIsLogged) {
    const CheckCase& c = GetParam();
    int status = 0;
    std::string log = scene::FailedCheck([&] {
        if (c.openWindow) OpenWindow();
        for (const std::vector<int16_t>& a : c.calls) dialog::ProgressBox(a[0], a[1], a[2], a[3]);
        // A run that passes its checks gets here and ends normally with an empty log, so one body
        // serves good and bad cases.
        platform::EndProgram(platform::cExitNormal);
    }, status);
    EXPECT_EQ(log, c.log);
    if (*c.log) EXPECT_EQ(status, platform::cExitFatalError);
    else EXPECT_EQ(status, platform::cExitNormal);
}

// Column 50 + 32 = 82 is past 81, and row 24 would put the bottom line on row 26. Row 0 is an
// error while column 0 centres. Updates with zero geometry still get as far as the percent check.
// Widest just fits, with rows 23 to 25 and columns 1 to 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressChecks,
    ::testing::Values(
        CheckCase{"NoWindow", false, {{10, 0, 40, 0}}, "DIALOG|ProgressBox|sCurrentWindow < 1"},
        CheckCase{"TooNarrow", true, {{10, 0, 5, 0}}, "DIALOG|ProgressBox|cols < 6"},
        CheckCase{"RowLow", true, {{0, 0, 40, 0}}, "DIALOG|ProgressBox|row < 1"},
        CheckCase{"RowHigh", true, {{24, 0, 40, 0}}, "DIALOG|ProgressBox|row > 23"},
        CheckCase{"ColLow", true, {{10, -1, 40, 0}}, "DIALOG|ProgressBox|col < 1"},
        CheckCase{"PastColumn80", true, {{10, 50, 32, 0}}, "DIALOG|ProgressBox|col + cols > 81"},
        CheckCase{"UpdateFirst", true, {{0, 0, 0, 50}}, "DIALOG|ProgressBox|is first call and percent <> 0"},
        CheckCase{"Above100", true, {{10, 0, 40, 0}, {0, 0, 0, 101}}, "DIALOG|ProgressBox|bad percent value"},
        CheckCase{"Negative", true, {{10, 0, 40, 0}, {0, 0, 0, -1}}, "DIALOG|ProgressBox|bad percent value"},
        CheckCase{"Widest", true, {{23, 1, 80, 0}, {0, 0, 0, 100}}, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
