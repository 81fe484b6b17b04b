// The drop-down list box on the headless console: the keys of the closed
// box, opening by the arrow, Alt+Up and Alt+Down, the opened list and the
// ways it closes, and the checks.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/keyboard.h"
#include "tests/support/fixture.h"
#include "tests/support/scene.h"

namespace {

using dialog::cBlack;
using dialog::CheckBox;
using dialog::DropDownListBox;

class DropDownTest : public testing_support::MachineTest {};

const std::vector<std::string> cFruit = {"Apple", "Banana", "Blueberry", "Cherry", "Date",
                                         "Elder", "Fig",    "Grape",     "Honeydew", "Ice"};

// The drop-down at row 4, columns 10 to 29 (arrow in 29), 8 rows in all: the
// opened list is a window over rows 5 to 11 with 5 text rows (6 to 10), a
// scroll bar in column 29 and its thumb. Then a check box at row 15.
struct Scene {
    DropDownListBox ddl{};
    CheckBox chk{};
    general::TextList list = scene::List(cFruit);
    Scene(int16_t letterSearch = 0, int16_t selected = 0) {
        ddl.row = 4, ddl.col = 10, ddl.rows = 8, ddl.cols = 20;
        ddl.letterSearch = letterSearch;
        ddl.selectedItem = selected;
        chk.row = 15, chk.col = 10;
    }
    std::function<void()> Body() {
        return scene::Dialog([this] {
            dialog::CpDropDownListBox(ddl, list);
            dialog::CpCheckBox(chk, "&Keep");
        }, cBlack, 7);
    }
    bool Open() const { return dialog::Dialog().sCurrentWindow == 2; }
};

std::string ClosedBox(const std::string& item) {
    return "[" + item + std::string(16 - item.size(), ' ') + " ]\x19";
}

struct KeyCase {
    const char* name;
    int16_t letterSearch;
    int16_t preset;
    const char* script;
    int16_t selected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DropDownKeys : public DropDownTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DropDownKeys, ChangeTheSelectionWithoutOpening) {
    const KeyCase& c = GetParam();
    Scene s(c.letterSearch, c.preset);
    int status = scene::Run(std::string("wait 100\n") + c.script + "wait 100\n", s.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_FALSE(s.Open());
    EXPECT_EQ(s.ddl.selectedItem, c.selected);
    EXPECT_EQ(scene::Chars(4, 10, 20), ClosedBox(cFruit[static_cast<size_t>(c.selected - 1)]));
    EXPECT_EQ(dialog::ActiveControl(), s.ddl.internal.index);
    EXPECT_EQ(platform::CursorRow(), 4);
    EXPECT_EQ(platform::CursorCol(), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownKeys,
    ::testing::Values(
        KeyCase{"FirstCallSelectsOne", 0, 0, "", 1},
        KeyCase{"PresetShownBySecondCall", 0, 6, "", 6},
        KeyCase{"Down", 0, 0, "key Down\n", 2},
        KeyCase{"UpAtFirstStays", 0, 0, "key Up\n", 1},
        KeyCase{"DownAtLastStays", 0, 10, "key Down\n", 10},
        KeyCase{"UpFromThird", 0, 3, "key Up\n", 2},
        KeyCase{"End", 0, 0, "key End\n", 10},
        KeyCase{"Home", 0, 7, "key Home\n", 1},
        // the page step is rows - 4 = 4
        KeyCase{"PgDn", 0, 0, "key PgDn\n", 5},
        KeyCase{"PgDnStopsAtLast", 0, 0, "key PgDn\nkey PgDn\nkey PgDn\n", 10},
        KeyCase{"PgUp", 0, 10, "key PgUp\n", 6},
        KeyCase{"PgUpStopsAtFirst", 0, 3, "key PgUp\n", 1},
        KeyCase{"LetterSearch", -1, 0, "type b\n", 2},
        KeyCase{"LetterSearchSteps", -1, 0, "type bb\n", 3},
        KeyCase{"LetterSearchWraps", -1, 0, "type bbb\n", 2},
        KeyCase{"LetterSearchUpperCase", -1, 0, "type H\n", 9},
        KeyCase{"LetterSearchNoMatch", -1, 4, "type z\n", 4},
        KeyCase{"NoSearchWithoutOption", 0, 0, "type b\n", 1},
        // a shorter item leaves no tail of a longer one in the field
        KeyCase{"PaddedField", 0, 3, "key Up\n", 2}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DropDownTest, FocusKeysAndRegistration) {
    Scene s;
    int status = scene::Run("wait 100\nkey Tab\nwait 100\n", s.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(dialog::ActiveControl(), s.chk.internal.index);
    const dialog::ControlEntry& e = dialog::CurrentEntry(s.ddl.internal.index);
    EXPECT_EQ(e.type, dialog::cCtlDropDown);
    EXPECT_EQ(e.row, 4);
    EXPECT_EQ(e.lastRow, 4);
    EXPECT_EQ(e.col, 10);
    EXPECT_EQ(e.lastCol, 29);
    EXPECT_EQ(s.ddl.internal.arrowCol, 29);
    EXPECT_EQ(s.ddl.internal.textWidth, 16);
}

TEST_F(DropDownTest, LetterSearchMakesLettersTextForOtherControls) {
    // with letterSearch the drop-down takes typed characters, so the check
    // box's hot letter is not a hot key while it has the focus
    Scene s(-1);
    int status = scene::Run("wait 100\ntype k\nwait 100\n", s.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(dialog::CurrentEntry(s.ddl.internal.index).type, dialog::cCtlDropDownSearch);
    EXPECT_EQ(s.chk.value, 0);
    Start(Config());
    Scene plain;
    status = scene::Run("wait 100\ntype k\nwait 100\n", plain.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(plain.chk.value, -1);
}

struct OpenCase {
    const char* name;
    const char* script;
    bool open;          // the list is still open when the steps run out
    int16_t selected;
    int16_t checked;    // the check box under a press outside
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class DropDownOpen : public DropDownTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DropDownOpen, OpensAndClosesTheList) {
    const OpenCase& c = GetParam();
    Scene s(0, 2);
    int status = scene::Run(std::string("wait 100\n") + c.script + "wait 100\n", s.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(s.Open(), c.open);
    // while the list is open its list box holds the selection
    EXPECT_EQ(c.open ? s.ddl.internal.list.selectedItem : s.ddl.selectedItem, c.selected);
    EXPECT_EQ(s.chk.value, c.checked);
    // every way of working the box leaves the focus of the dialog on it
    EXPECT_EQ(dialog::Dialog().sWindow[1].activeControl, s.ddl.internal.index);
    if (!c.open) {
        EXPECT_EQ(scene::Chars(4, 10, 20), ClosedBox(cFruit[static_cast<size_t>(c.selected - 1)]));
        EXPECT_EQ(dialog::Dialog().sMouseCaptured, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownOpen,
    ::testing::Values(
        OpenCase{"ArrowClickOpens", "click 4 29\n", true, 2, 0},
        OpenCase{"AltDownOpens", "key Alt+Down\n", true, 2, 0},
        OpenCase{"AltUpOpens", "key Alt+Up\n", true, 2, 0},
        OpenCase{"TextClickDoesNotOpen", "click 4 15\n", false, 2, 0},
        // Alt+K gives the check box the focus; a press on the box takes it back
        OpenCase{"TextClickTakesTheFocus", "key Alt+k\nclick 4 15\n", false, 2, -1},
        OpenCase{"ArrowClickTakesTheFocus", "key Alt+k\nclick 4 29\n", true, 2, -1},
        OpenCase{"ReleaseOverListKeepsItOpen", "mouse 4 29\npress\nmouse 8 15\nrelease\n", true, 2, 0},
        OpenCase{"EnterTakesSelection", "key Alt+Down\nkey Down\nkey Down\nkey Enter\n", false, 4, 0},
        OpenCase{"EscKeepsSelection", "key Alt+Down\nkey Down\nkey Down\nkey Esc\n", false, 2, 0},
        OpenCase{"AltUpTakesSelection", "key Alt+Down\nkey Down\nkey Alt+Up\n", false, 3, 0},
        OpenCase{"AltDownTakesSelection", "click 4 29\nkey Up\nkey Alt+Down\n", false, 1, 0},
        // item rows 6 to 10 show items 1 to 5
        OpenCase{"ItemClickTakesIt", "click 4 29\nclick 9 15\n", false, 4, 0},
        OpenCase{"PressOutsideKeepsSelection", "key Alt+Down\nkey Down\nclick 15 11\n", false, 2, 0},
        OpenCase{"PressOnClosedBoxCloses", "click 4 29\nclick 4 29\n", false, 2, 0},
        OpenCase{"ThumbDragOutsideStaysOpen", "key Alt+Down\nmouse 7 29\npress\nmouse 20 29\nrelease\n", true, 10, 0},
        OpenCase{"ThumbDragThenEnter", "key Alt+Down\nmouse 7 29\npress\nmouse 20 29\nrelease\nkey Enter\n", false,
                 10, 0},
        // Enter while the thumb is held: the next opening starts without the old drag
        OpenCase{"DragEndedByClosing", "key Alt+Down\nmouse 7 29\npress\nmouse 8 29\nkey Enter\nrelease\nclick 4 29\n",
                 true, 3, 0},
        OpenCase{"ReopenAfterClose", "click 4 29\nkey Esc\nclick 4 29\n", true, 2, 0},
        // the click that picked an item is not taken for one in the next opening
        OpenCase{"ReopenAfterItemClick", "click 4 29\nclick 9 15\nclick 4 29\nwait 100\n", true, 4, 0}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(DropDownTest, OpenedListIsAWindowBelowTheBoxWithoutShadowOrDimming) {
    Scene s(0, 2);
    std::string out;
    int status = scene::Run("wait 100\nkey Alt+Down\nwait 100\nattributes\nsnapshot\nkey Esc\nwait 100\n", s.Body(), out);
    EXPECT_EQ(status, platform::cExitScriptEnded);
    // attributes come first: 25 rows of 160 hex digits, then the text
    std::vector<std::string> attrs = scene::Snapshot(out, 0);
    std::vector<std::string> rows = scene::Snapshot(out, 1);
    ASSERT_EQ(rows.size(), 25u);
    ASSERT_EQ(attrs.size(), 25u);
    // rows are UTF-8; columns 1 to 9 are blanks, one byte each
    auto from10 = [&](int row, const std::string& expected) {
        return rows[static_cast<size_t>(row - 1)].substr(9, expected.size()) == expected;
    };
    auto attrAt = [&](int row, int col) {
        return std::stoi(attrs[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(col - 1) * 2, 2), nullptr, 16);
    };
    // the closed box stays on view above the list
    EXPECT_TRUE(from10(4, "[Banana"));
    // the list box frame covers the list window, rows 5 to 11
    EXPECT_TRUE(from10(5, "┌──────────────────┐" + std::string(51, ' '))) << rows[4];
    EXPECT_TRUE(from10(6, "│ Apple            ↑ ")) << rows[5];
    EXPECT_TRUE(from10(7, "│ Banana           █ ")) << rows[6];
    EXPECT_TRUE(from10(8, "│ Blueberry        ░ ")) << rows[7];
    EXPECT_TRUE(from10(10, "│ Date             ↓ ")) << rows[9];
    EXPECT_TRUE(from10(11, "└──────────────────┘ ")) << rows[10];
    // the selected item in 7 on black; no shadow below or right of the list
    EXPECT_EQ(attrAt(7, 12), 0x07);
    EXPECT_EQ(attrAt(12, 15), 0x70);
    EXPECT_EQ(attrAt(8, 30), 0x70);
    // the window underneath is not dimmed: the check box's hot letter keeps its colour
    EXPECT_EQ(attrAt(15, 14), 0x7F);
    // after Esc the page underneath is back, unchanged
    EXPECT_EQ(scene::Chars(5, 10, 20), std::string(20, ' '));
    EXPECT_EQ(dialog::Dialog().sCurrentWindow, 1);
}

TEST_F(DropDownTest, ListColoursComeFromTheRecord) {
    Scene s(0, 2);
    s.ddl.listFore = 15;
    s.ddl.listBack = 1;
    int status = scene::Run("wait 100\nkey Alt+Down\nwait 100\n", s.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(scene::Attr(5, 10), 0x1F);
    EXPECT_EQ(scene::Attr(6, 12), 0x1F);
}

TEST_F(DropDownTest, ShorterListClampsAndRefreshRedraws) {
    Scene s(0, 10);
    int passes = 0;
    auto body = scene::Dialog([&] {
        dialog::CpDropDownListBox(s.ddl, s.list);
        ++passes;
        if (passes == 5) s.list = scene::List({"One", "Two", "Three"});
        if (passes == 10) {
            s.list(3) = "Third";
            s.ddl.refresh = -1;
        }
    }, cBlack, 7);
    int status = scene::Run("wait 300\n", body);
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(s.ddl.selectedItem, 3);
    EXPECT_EQ(s.ddl.refresh, 0);
    EXPECT_EQ(scene::Chars(4, 10, 20), ClosedBox("Third"));
}

TEST_F(DropDownTest, OpeningFromTheSeventhWindowFailsInOpenWindow) {
    // the opened list is a window of the stack, and the stack is full
    std::string log = scene::FailedCheck([] {
        dialog::WindowSpec win;
        win.row = 1, win.col = 1, win.rows = 25, win.cols = 80;
        for (int w = 1; w <= 7; ++w) dialog::OpenWindow(win, "");
        DropDownListBox ddl{};
        ddl.row = 4, ddl.col = 10, ddl.rows = 8, ddl.cols = 20;
        general::TextList list = scene::List(cFruit);
        dialog::CpDropDownListBox(ddl, list);
        // the first key read sets up the keyboard service and empties the
        // buffer, so it comes before the Alt+Down put into it
        std::string keyText;
        int16_t keyCode = 0, failed = 0;
        general::GetKey(keyText, keyCode);
        general::StuffKey(0xA0, 0, failed);
        dialog::CpDropDownListBox(ddl, list);
        platform::EndProgram(platform::cExitNormal);
    });
    EXPECT_EQ(log, "DIALOG|OpenWindow|sCurrentWindow = 7");
}

struct CheckCase {
    const char* name;
    bool openWindow;
    int16_t row, col, rows, cols;
    int32_t lower;            // bounds of the list
    int16_t laterSelection;   // set by the application after the first call (0: none)
    const char* log;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DropDownChecks : public DropDownTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DropDownChecks, FailedCheckIsLogged) {
    const CheckCase& c = GetParam();
    int status = 0;
    std::string log = scene::FailedCheck([&] {
        if (c.openWindow) {
            dialog::WindowSpec win;
            win.row = 1, win.col = 1, win.rows = 25, win.cols = 80;
            dialog::OpenWindow(win, "");
        }
        general::TextList list(c.lower, c.lower + 2);
        DropDownListBox ddl{};
        ddl.row = c.row, ddl.col = c.col, ddl.rows = c.rows, ddl.cols = c.cols;
        dialog::CpDropDownListBox(ddl, list);
        if (c.laterSelection) {
            ddl.selectedItem = c.laterSelection;
            dialog::CpDropDownListBox(ddl, list);
        }
        platform::EndProgram(platform::cExitNormal);
    }, status);
    EXPECT_EQ(log, c.log);
    if (*c.log) EXPECT_EQ(status, platform::cExitFatalError);
    else EXPECT_EQ(status, platform::cExitNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDownChecks,
    ::testing::Values(
        CheckCase{"LowerBound", true, 4, 10, 8, 20, 0, 0, "DIALOG|CpDropDownListBox|LBOUND(list$) <> 1"},
        CheckCase{"NoWindow", false, 4, 10, 8, 20, 1, 0, "DIALOG|CpDropDownListBox|sCurrentWindow < 1"},
        CheckCase{"RowsLow", true, 4, 10, 4, 20, 1, 0, "DIALOG|CpDropDownListBox|ddl.rows < 5"},
        CheckCase{"ColsLow", true, 4, 10, 8, 5, 1, 0, "DIALOG|CpDropDownListBox|ddl.cols < 6"},
        CheckCase{"RowLow", true, 0, 10, 8, 20, 1, 0, "DIALOG|CpDropDownListBox|ddl.row < 1"},
        CheckCase{"LastRowHigh", true, 19, 10, 8, 20, 1, 0, "DIALOG|CpDropDownListBox|lastRow > 25"},
        CheckCase{"ColLow", true, 4, 0, 8, 20, 1, 0, "DIALOG|CpDropDownListBox|ddl.col < 1"},
        CheckCase{"LastColHigh", true, 4, 62, 8, 20, 1, 0, "DIALOG|CpDropDownListBox|lastCol > 80"},
        // row + rows - 1 and col + cols - 1 past 16 bits still fail their checks
        CheckCase{"RowsWrap", true, 4, 10, 32767, 20, 1, 0, "DIALOG|CpDropDownListBox|lastRow > 25"},
        CheckCase{"ColsWrap", true, 4, 10, 8, 32767, 1, 0, "DIALOG|CpDropDownListBox|lastCol > 80"},
        CheckCase{"SelectionAbove", true, 4, 10, 8, 20, 1, 4, "DIALOG|CpDropDownListBox|ddl.selectedItem > itemCount"},
        CheckCase{"SelectionBelow", true, 4, 10, 8, 20, 1, -1, "DIALOG|CpDropDownListBox|ddl.selectedItem < 1"},
        CheckCase{"FitsTheScreen", true, 18, 61, 8, 20, 1, 3, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
