// The text box on the headless console: editing keys in both typing modes,
// horizontal scrolling, the mouse, select-all on entry, lostFocus, refresh
// and enterMovesOn.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "tests/support/fixture.h"
#include "tests/support/scene.h"

namespace {

using dialog::cBlack;
using dialog::CheckBox;
using dialog::CommandButton;
using dialog::TextBox;

// Drives a text box with scripted keys and clicks and then inspects the caller's string, the
// visible cells, the cursor and the focus. A dialog body is called over and over while scene::Run
// plays the script, and it passes the same TextBox record and string each time, since editing
// state lives in the record between calls. Field supplies the usual two-control window; tests that
// must look at flags inside a pass write their own body. The screen is examined as it stands when
// the script has ended.
class TextBoxTest : public testing_support::MachineTest {};

constexpr int cPlain = 0x70;      // the window: black on white
constexpr int cSelected = 0x07;   // selected text: white on black

// Window: a check box (control 1, reached with Alt+K), then the text box at
// row 6 from column 10 with 10 text columns (brackets at 10 and 21).
struct Field {
    CheckBox chk{};
    TextBox txt{};
    std::string text;
    Field(const std::string& start, bool overwrite = false) : text(start) {
        chk.row = 3, chk.col = 10;
        txt.row = 6, txt.col = 10, txt.cols = 12;
        // The typing mode is shared dialog state and not part of the text box, so it is set before
        // each run; -1 stands for true.
        dialog::Dialog().sOverwriteMode = overwrite ? -1 : 0;
    }
    // The returned function works on this Field through its pointer, so the Field has to outlive
    // the run and stay where it is.
    std::function<void()> Body() {
        return scene::Dialog([this] {
            dialog::CpCheckBox(chk, "Chec&k");
            dialog::CpTextBox(txt, text);
        }, cBlack, 7);
    }
    std::string Shown() const { return scene::Chars(6, 11, 10); }
};

struct EditCase {
    const char* name;
    const char* start;     // text before
    bool overwrite;        // sOverwriteMode at the start
    const char* script;    // after the text box has the focus (selected all)
    const char* text;      // text afterwards
    const char* shown;     // the ten text columns afterwards
    // Column 11 is the first text column, so 14 means three cells are shown before the cursor.
    int cursorCol;         // screen column of the text cursor
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class TextBoxEdit : public TextBoxTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextBoxEdit, EditsTheTextInPlace) {
    const EditCase& c = GetParam();
    Field f(c.start, c.overwrite);
    // The first wait lets the box be drawn and take the focus before a key arrives. Each script
    // piece ends in a newline because the pieces are joined as they are.
    int status = scene::Run(std::string("wait 100\n") + c.script + "wait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.Shown(), c.shown);
    // The cursor column kept in the record and the machine's real cursor have to agree.
    EXPECT_EQ(f.txt.internal.cursorCol, c.cursorCol);
    EXPECT_EQ(platform::CursorRow(), 6);
    EXPECT_EQ(platform::CursorCol(), c.cursorCol);
    EXPECT_EQ(scene::Chars(6, 10, 1), "[");
    EXPECT_EQ(scene::Chars(6, 21, 1), "]");
}

// One cell after the text is kept for the cursor. With 14 characters and 10 columns, entry shows
// characters 6 to 14 and a blank, with the cursor in column 20. Nine presses of Left reach column
// 11; in the scroll-back case two more move the view to start at the fourth character, d.
// Backspace in column 11 removes the unseen e and keeps f in the first column. Typing XYZ after 8
// characters scrolls on Y and on Z, so the view then starts at c.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxEdit,
    ::testing::Values(
        // entering selects all; the first typed character replaces it
        EditCase{"TypeReplacesSelection", "abc", false, "type x\n", "x", "x         ", 12},
        EditCase{"InsertInMiddle", "abcd", false, "key Home\nkey Right\ntype XY\n", "aXYbcd", "aXYbcd    ", 14},
        EditCase{"OverwriteInMiddle", "abcd", true, "key Home\nkey Right\ntype XY\n", "aXYd", "aXYd      ", 14},
        EditCase{"InsertKeySwitchesToOverwrite", "abcd", false, "key Home\nkey Ins\ntype Z\n", "Zbcd", "Zbcd      ", 12},
        EditCase{"OverwritePastEndAppends", "ab", true, "key End\ntype cd\n", "abcd", "abcd      ", 15},
        EditCase{"BackspaceAtEnd", "abcd", false, "key Backspace\n", "abc", "abc       ", 14},
        EditCase{"BackspaceAtStartDoesNothing", "abcd", false, "key Home\nkey Backspace\n", "abcd", "abcd      ", 11},
        EditCase{"DeleteUnderCursor", "abcd", false, "key Home\nkey Right\nkey Del\n", "acd", "acd       ", 12},
        EditCase{"DeleteAtEndDoesNothing", "abcd", false, "key End\nkey Del\n", "abcd", "abcd      ", 15},
        EditCase{"DeleteEmptiesSelection", "abcd", false, "key Del\n", "", "          ", 11},
        EditCase{"HomeThenEnd", "abcd", false, "key Home\nkey End\n", "abcd", "abcd      ", 15},
        EditCase{"LeftAtStartStays", "ab", false, "key Home\nkey Left\n", "ab", "ab        ", 11},
        EditCase{"RightPastEndThenType", "ab", false, "key Home\nkey Right\nkey Right\nkey Right\ntype z\n",
                 "ab z", "ab z      ", 15},
        EditCase{"EnterWithoutMoveOnIsIgnored", "ab", false, "key Home\nkey Enter\ntype z\n", "zab", "zab       ", 12},
        // a text longer than the field: entering shows its end
        EditCase{"LongTextShowsEnd", "abcdefghijklmn", false, "key Left\n", "abcdefghijklmn", "fghijklmn ", 19},
        // Right at the last column scrolls the text one character left
        EditCase{"RightAtLastColumnScrolls", "abcdefghijklmn", false, "key Right\n", "abcdefghijklmn",
                 "ghijklmn  ", 20},
        // Left at the first column scrolls back until the start shows
        EditCase{"LeftAtFirstColumnScrollsBack", "abcdefghijklmn", false,
                 "key Home\nkey End\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
                 "key Left\nkey Left\nkey Left\n",
                 "abcdefghijklmn", "defghijklm", 11},
        EditCase{"TypingAtLastColumnScrolls", "abcdefgh", false, "key End\ntype XYZ\n", "abcdefghXYZ",
                 "cdefghXYZ ", 20},
        EditCase{"BackspaceAtFirstColumnScrolls", "abcdefghijklmn", false,
                 "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
                 "key Backspace\n",
                 "abcdfghijklmn", "fghijklmn ", 11}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, EntryByTabSelectsAllAndPutsCursorAfterTheText) {
    Field f("abc");
    // Alt+K takes the focus to the check box, Tab brings it back
    int status = scene::Run("wait 100\nkey Alt+k\nwait 100\nkey Tab\nwait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(dialog::ActiveControl(), f.txt.internal.index);
    EXPECT_EQ(f.txt.internal.selectAll, -1);
    EXPECT_EQ(f.Shown(), "abc       ");
    // The selection covers the three characters and stops there; the padding keeps the window's
    // colours.
    for (int col = 11; col <= 13; ++col) EXPECT_EQ(scene::Attr(6, col), cSelected) << "column " << col;
    for (int col = 14; col <= 20; ++col) EXPECT_EQ(scene::Attr(6, col), cPlain) << "column " << col;
    EXPECT_EQ(platform::CursorCol(), 14);
}

TEST_F(TextBoxTest, LeavingSetsLostFocusForOneCallAndShowsTheStart) {
    Field f("abcdefghijklmn");
    int lostCount = 0;
    auto body = scene::Dialog([&] {
        dialog::CpCheckBox(f.chk, "Chec&k");
        dialog::CpTextBox(f.txt, f.text);
        // Each pass counts the flag, so a flag left standing over the long wait would push the
        // count above 1.
        if (f.txt.lostFocus) ++lostCount;
    }, cBlack, 7);
    int status = scene::Run("wait 100\nkey Tab\nwait 200\n", body);
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(lostCount, 1);
    EXPECT_EQ(dialog::ActiveControl(), f.chk.internal.index);
    // While focused, the view sat at the end of the text; without the focus it goes back to the
    // first ten characters.
    EXPECT_EQ(f.Shown(), "abcdefghij");
    for (int col = 11; col <= 20; ++col) EXPECT_EQ(scene::Attr(6, col), cPlain) << "column " << col;
}

TEST_F(TextBoxTest, ClickPastTheEndPadsWithBlanks) {
    Field f("ab");
    // the first click enters the field, the second one puts the cursor
    int status = scene::Run("wait 100\nkey Alt+k\nclick 6 12\nclick 6 16\ntype z\nwait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    // Column 16 is position 6, so typing there fills positions 3 to 5 with blanks before the z.
    EXPECT_EQ(f.text, "ab   z");
    EXPECT_EQ(f.Shown(), "ab   z    ");
    EXPECT_EQ(platform::CursorCol(), 17);
}

TEST_F(TextBoxTest, ClickIntoUnfocusedFieldEntersIt) {
    Field f("abc");
    int status = scene::Run("wait 100\nkey Alt+k\nclick 6 12\ntype q\nwait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(dialog::ActiveControl(), f.txt.internal.index);
    // Entering by mouse selects the text as Tab does, so q replaces it; the click in column 12
    // does not place the cursor.
    EXPECT_EQ(f.text, "q");
}

TEST_F(TextBoxTest, ClickOnBracketDoesNothing) {
    Field f("abc");
    int status = scene::Run("wait 100\nkey Alt+k\nclick 6 10\nclick 6 21\nwait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(dialog::ActiveControl(), f.chk.internal.index);
    // The brackets lie outside the text columns: the focus stays on the check box and the mouse is
    // not left captured.
    EXPECT_EQ(dialog::Dialog().sMouseCaptured, 0);
}

TEST_F(TextBoxTest, EnterMovesOnOrPressesTheDefaultButton) {
    for (int16_t movesOn : {int16_t{0}, int16_t{-1}}) {
        // Both values run inside one test, so the machine is started anew for each.
        Start(Config());
        TextBox txt{};
        txt.row = 6, txt.col = 10, txt.cols = 12, txt.enterMovesOn = movesOn;
        CommandButton ok{};
        ok.row = 10, ok.col = 10, ok.isDefault = -1;
        std::string text = "abc";
        int pressed = 0;
        int status = scene::Run("wait 100\nkey Enter\nwait 100\n", scene::Dialog([&] {
            dialog::CpTextBox(txt, text);
            dialog::CpCommandButton(ok, "   OK   ");
            if (ok.pressed) ++pressed;
        }, cBlack, 7));
        EXPECT_EQ(status, platform::cExitScriptEnded);
        // With 0, Enter reaches the default button and the focus stays in the box; with -1, Enter
        // moves the focus to the button without pressing it.
        EXPECT_EQ(pressed, movesOn ? 0 : 1) << "enterMovesOn " << movesOn;
        EXPECT_EQ(dialog::ActiveControl(), movesOn ? ok.internal.index : txt.internal.index);
    }
}

TEST_F(TextBoxTest, RefreshShowsTheNewTextsEndWithoutReadingInput) {
    Field f("abc");
    int passes = 0;
    auto body = scene::Dialog([&] {
        dialog::CpCheckBox(f.chk, "Chec&k");
        dialog::CpTextBox(f.txt, f.text);
        // The change is made in a single pass. Repeating it would put this text back on later
        // passes and lose the typed z. The flag is set after CpTextBox has run, so the box picks
        // it up on the next pass and clears it.
        if (++passes == 5) {
            f.text = "0123456789ABCD";
            f.txt.refresh = -1;
        }
    }, cBlack, 7);
    int status = scene::Run("wait 200\ntype z\nwait 100\n", body);
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(f.txt.refresh, 0);
    // no selection after a refresh, so z is added at the end
    EXPECT_EQ(f.text, "0123456789ABCDz");
    // Fifteen characters and the cursor cell need 16 cells, so the first six characters are
    // scrolled out.
    EXPECT_EQ(f.Shown(), "6789ABCDz ");
}

TEST_F(TextBoxTest, FirstCallDrawsBracketsAndRegisters) {
    Field f("abcdefghijklmnop");
    int status = scene::Run("wait 100\n", f.Body());
    EXPECT_EQ(status, platform::cExitScriptEnded);
    // The registered entry includes the brackets: 10 + 12 - 1 = 21. The field width leaves them
    // out: 12 - 2 = 10.
    const dialog::ControlEntry& e = dialog::CurrentEntry(f.txt.internal.index);
    EXPECT_EQ(e.type, dialog::cCtlTextBox);
    EXPECT_EQ(e.col, 10);
    EXPECT_EQ(e.lastCol, 21);
    EXPECT_EQ(f.txt.internal.fieldWidth, 10);
    // a text box takes the focus when the window has none
    EXPECT_EQ(dialog::ActiveControl(), f.txt.internal.index);
}

TEST_F(TextBoxTest, NarrowFieldWithoutTextColumnsNeverChangesText) {
    TextBox txt{};
    // Two columns hold the brackets and nothing else. That passes the checks, so typing, deleting
    // and clicking must cope with a width of 0.
    txt.row = 6, txt.col = 10, txt.cols = 2;
    std::string text = "abc";
    int status = scene::Run("wait 100\ntype xy\nkey Del\nkey Backspace\nclick 6 10\nwait 100\n",
                            scene::Dialog([&] { dialog::CpTextBox(txt, text); }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(scene::Chars(6, 10, 2), "[]");
}

struct CheckCase {
    const char* name;
    int16_t row, col, cols;
    bool openWindow;
    const char* log;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class TextBoxChecks : public TextBoxTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TextBoxChecks, FailedCheckIsLogged) {
    const CheckCase& c = GetParam();
    int status = 0;
    std::string log = scene::FailedCheck([&] {
        if (c.openWindow) {
            // The limits tested are those of the screen, row 25 and column 80, so the size of this
            // window does not enter into them.
            dialog::WindowSpec win;
            win.rows = 10;
            win.cols = 40;
            dialog::OpenWindow(win, "");
        }
        TextBox txt{};
        txt.row = c.row, txt.col = c.col, txt.cols = c.cols;
        std::string text = "x";
        dialog::CpTextBox(txt, text);
        platform::EndProgram(platform::cExitNormal);
    }, status);
    EXPECT_EQ(log, c.log);
    if (*c.log) EXPECT_EQ(status, platform::cExitFatalError);
    else EXPECT_EQ(status, platform::cExitNormal);
}

// internal.lastCol is the last text column, one before the closing bracket: 71 + 11 - 2 = 80
// fails, while 71 + 10 - 2 = 79 puts the bracket in column 80 and passes. 10 + 32767 - 2 = 32775
// would turn negative in 16 bits and slip under the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxChecks,
    ::testing::Values(CheckCase{"NoWindow", 5, 5, 10, false, "DIALOG|CpTextBox|sCurrentWindow < 1"},
                      CheckCase{"NoColumns", 5, 5, 0, true, "DIALOG|CpTextBox|txt.cols < 1"},
                      CheckCase{"RowLow", 0, 5, 10, true, "DIALOG|CpTextBox|txt.row < 1"},
                      CheckCase{"RowHigh", 26, 5, 10, true, "DIALOG|CpTextBox|txt.row > 25"},
                      CheckCase{"ColLow", 5, 0, 10, true, "DIALOG|CpTextBox|txt.col < 1"},
                      // closing bracket in column 81
                      CheckCase{"TooWide", 5, 71, 11, true, "DIALOG|CpTextBox|txt.internal.lastCol >= 80"},
                      // col + cols - 2 past 16 bits still fails the check
                      CheckCase{"WidthWraps", 5, 10, 32767, true, "DIALOG|CpTextBox|txt.internal.lastCol >= 80"},
                      CheckCase{"EndsInColumn80", 5, 71, 10, true, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
