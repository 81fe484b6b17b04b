// Message box on the headless console: every style with each valid default,
// the answer to Enter, Esc, hot letters and Tab, the geometry of the box for
// short, long, many and empty lines and both kinds of border, the screen
// after it closes, and its checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/bounded_array.h"
#include "general/keyboard.h"
#include "platform/machine.h"
#include "tests/support/dialog_screen.h"

namespace {

using namespace dialog;
using testing_support::ButtonLook;
using testing_support::Screen;

// What the program under the console shows and what it answered.
struct BoxCall {
    // The tests set border, colours and title bar here, not the position or size: placing the box
    // is what is under test, and Expected fills those fields in its own copy.
    WindowSpec win;
    int16_t style = cMbOk;
    int16_t defaultButton = 1;
    std::string title;
    general::TextList lines;
};
// Global because RunScript is handed BoxProgram without arguments. Fill it before Run and leave it
// alone until Expected has read it too.
BoxCall gCall;
int16_t gResult = 0;

void BoxProgram() {
    OpenDesktop(7, 1, "");
    // Answers count from 1, so a 0 found after the run means the box never returned. Without this
    // reset, the answer of the previous case could pass for this one.
    gResult = 0;
    gResult = MessageBox(gCall.win, gCall.style, gCall.defaultButton, gCall.title, gCall.lines);
    for (;;) {   // idle until the script is done
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
    }
}

// Builds the list with lower bound 1, which MessageBox insists on; the Checks test covers a list
// that starts at 0.
general::TextList Lines(const std::vector<std::string>& lines) {
    general::TextList list(1, static_cast<int32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) list(static_cast<int32_t>(i + 1)) = lines[i];
    return list;
}

// captions and cols run in parallel, and cols holds screen columns, not offsets within the box.
// They also serve for wider boxes, since box and buttons are both centred: the 80-column box in
// GeometryOfTheBox still has its buttons at 29 and 42.
struct StyleButtons {
    int16_t style;
    std::vector<const char*> captions;
    std::vector<int> cols;
    int boxCols;   // for a single line of ten characters
};
// The ampersand marks the hot letter and takes no cell. "  &Retry  " therefore fills nine cells,
// 29 to 37, and four blank columns later Cancel starts at 42. No is narrower in cMbYesNo (eight
// cells) than in cMbYesNoCancel (ten).
const StyleButtons cStyles[] = {
    {cMbOk, {"    OK    "}, {35}, 35},
    {cMbOkCancel, {"    OK    ", "  Cancel  "}, {28, 42}, 37},
    {cMbRetryCancel, {"  &Retry  ", "  Cancel  "}, {29, 42}, 36},
    {cMbYesNo, {"   &Yes   ", "   &No   "}, {29, 42}, 36},
    {cMbYesNoCancel, {"   &Yes   ", "    &No    ", "  Cancel  "}, {22, 35, 49}, 46},
};

const StyleButtons& ButtonsOf(int16_t style) {
    for (const StyleButtons& s : cStyles)
        if (s.style == style) return s;
    // Only gives the function something to return; the tests that get here use styles from the
    // table.
    return cStyles[0];
}

class MessageBoxTest : public testing_support::DialogTest {
protected:
    // Runs the box under the console with `script`; returns its screens.
    std::vector<Screen> Run(const std::string& script) {
        Start(Config());
        std::string out;
        int status = testing_support::RunScript(script, BoxProgram, out);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The status shows that the script ran out, not that the program ended by itself.
        EXPECT_EQ(status, platform::cExitScriptEnded);
        return testing_support::ParseSnapshots(out);
    }

    // The desktop alone, as the box leaves it.
    Screen Desktop() {
        Start(Config());
        OpenDesktop(7, 1, "");
        return testing_support::CaptureScreen();
    }

    // The screen the box should show: a window opened where the box belongs,
    // the lines from its fourth column, the buttons with the default focused.
    Screen Expected(int row, int col, int rows, int cols, int width) {
        // Builds the picture without calling MessageBox, so a mistake there cannot hide in both
        // screens. width is the most characters of a line that may show; callers pass the box
        // width less 6.
        Start(Config());
        OpenDesktop(7, 1, "");
        WindowSpec w = gCall.win;
        w.row = static_cast<int16_t>(row);
        w.col = static_cast<int16_t>(col);
        w.rows = static_cast<int16_t>(rows);
        w.cols = static_cast<int16_t>(cols);
        OpenWindow(w, gCall.title);
        Screen s = testing_support::CaptureScreen();
        const WindowState& win = TopWindow();
        for (int i = 1; i <= gCall.lines.UBound(); ++i)
            s.Put(row + i + 1, col + 3, gCall.lines(i).substr(0, static_cast<size_t>(width)),
                  testing_support::AttrOf(win.fore, win.back));
        const StyleButtons& b = ButtonsOf(gCall.style);
        // One blank row separates text and buttons: 10 + 1 + 3 = 14 for one line, 1 + 19 + 3 = 23
        // for nineteen.
        int buttonRow = row + static_cast<int>(gCall.lines.UBound()) + 3;
        for (size_t i = 0; i < b.captions.size(); ++i)
            testing_support::PaintButton(s, buttonRow, b.cols[i], b.captions[i],
                                         static_cast<int>(i) + 1 == gCall.defaultButton ? ButtonLook::Focus
                                                                                         : ButtonLook::Normal,
                                         win.fore, win.back);
        return s;
    }
};

TEST_F(MessageBoxTest, EveryStyleWithEachDefaultAndItsAnswers) {
    struct Case {
        int16_t style, defaultButton;
        const char* keys;   // script lines
        int16_t result;
    };
    // The result is the position of the button, not a code for its meaning. Esc gives the last
    // button whatever the default is, Tab wraps from the last button to the first, and a hot
    // letter works with or without Alt.
    const Case cases[] = {
        {cMbOk, 1, "key Enter", 1},
        {cMbOk, 1, "key Esc", 1},
        {cMbOkCancel, 1, "key Enter", 1},
        {cMbOkCancel, 1, "key Esc", 2},
        {cMbOkCancel, 2, "key Enter", 2},
        {cMbOkCancel, 2, "key Tab\nkey Space", 1},
        {cMbRetryCancel, 1, "key Esc", 2},
        {cMbRetryCancel, 2, "type r", 1},
        {cMbRetryCancel, 2, "key Enter", 2},
        {cMbYesNo, 1, "key Esc", 2},
        {cMbYesNo, 1, "type n", 2},
        {cMbYesNo, 2, "key Alt+Y", 1},
        {cMbYesNo, 2, "key Enter", 2},
        {cMbYesNoCancel, 1, "key Enter", 1},
        {cMbYesNoCancel, 1, "key Tab\nkey Enter", 2},
        {cMbYesNoCancel, 1, "key Esc", 3},
        {cMbYesNoCancel, 2, "key Esc", 3},
        {cMbYesNoCancel, 2, "type y", 1},
        {cMbYesNoCancel, 3, "key Enter", 3},
        {cMbYesNoCancel, 3, "key Space", 3},
        {cMbYesNoCancel, 3, "key Tab\nkey Enter", 1},
        {cMbYesNoCancel, 3, "key Shift+Tab\nkey Enter", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " default " + std::to_string(c.defaultButton) + ": " +
                     c.keys);
        gCall = BoxCall{};
        gCall.win.border = 1;
        gCall.win.fore = 15;
        gCall.win.back = 4;
        gCall.win.titleBar = -1;
        gCall.style = c.style;
        gCall.defaultButton = c.defaultButton;
        gCall.title = "Question ";
        gCall.lines = Lines({"Ten chars."});
        std::vector<Screen> screens =
            Run(std::string("snapshot\nattributes\n") + c.keys + "\nsnapshot\nattributes\n");
        // Must stop the test here, as both screens are indexed below.
        ASSERT_EQ(screens.size(), 2u);
        // For cMbOkCancel the width is 37, so the left column is (80 - 37) / 2 + 1 = 22 and the
        // text may take 31 columns.
        int cols = ButtonsOf(c.style).boxCols;
        // One line and a frame: 7 rows from row 10, the buttons on row 14.
        EXPECT_SCREEN(Expected(10, (80 - cols) / 2 + 1, 7, cols, cols - 6), screens[0]);
        EXPECT_EQ(gResult, c.result);
        EXPECT_SCREEN(Desktop(), screens[1]);
    }
}

TEST_F(MessageBoxTest, GeometryOfTheBox) {
    std::vector<std::string> nineteen;
    for (int i = 1; i <= 19; ++i) nineteen.push_back("Line number " + std::to_string(i));
    // Running letters make a cut in the wrong place visible: the 74th and last one shown is V.
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += static_cast<char>('A' + i % 26);
    struct Case {
        const char* name;
        int16_t border, style;
        std::vector<std::string> lines;
        int row, col, rows, cols;
    };
    // Width is the longest line plus 6, but not less than the style needs: 32 + 6 = 38 for the
    // warning, 37 and 46 from the buttons, 74 + 6 = 80 at the limit. A bordered box has six rows
    // besides its lines, so nineteen lines fill all 25; without a border it has five, hence 3 + 5
    // = 8.
    const Case cases[] = {
        {"the warning: no border, an empty last line", 0, cMbOk,
         {"This program should be run under", "MS-DOS or Windows 9x MS-DOS mode", ""}, 9, 22, 8, 38},
        {"nineteen lines fill the screen", 1, cMbOkCancel, nineteen, 1, 22, 25, 37},
        {"a long line is cut to 74 columns", 1, cMbYesNo, {eighty}, 10, 1, 7, 80},
        {"no text at all", 2, cMbYesNoCancel, {""}, 10, 18, 7, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the default button at 1, which every style accepts.
        gCall = BoxCall{};
        gCall.win.border = c.border;
        gCall.win.fore = 15;
        gCall.win.back = 4;
        gCall.win.titleBar = -1;
        gCall.style = c.style;
        gCall.title = "Tarvinox ";
        gCall.lines = Lines(c.lines);
        std::vector<Screen> screens = Run("snapshot\nattributes\nkey Esc\nsnapshot\nattributes\n");
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_SCREEN(Expected(c.row, c.col, c.rows, c.cols, c.cols - 6), screens[0]);
        EXPECT_SCREEN(Desktop(), screens[1]);
    }
}

TEST_F(MessageBoxTest, AClickOnAButtonAnswers) {
    gCall = BoxCall{};
    gCall.win.border = 1;
    gCall.style = cMbYesNoCancel;
    // The focus starts on Yes, so the answer 2 has to come from the click.
    gCall.defaultButton = 1;
    gCall.lines = Lines({"Save?"});
    // "    &No    " shows as ten cells from column 35 on row 14.
    Run("mouse 14 40\npress\nrelease\nsnapshot\nattributes\n");
    EXPECT_EQ(gResult, 2);
}

TEST_F(MessageBoxTest, Checks) {
    struct Case {
        int16_t style, defaultButton;
        int lower, lines;
        const char* condition;
    };
    // The cases with style 3 fix the order of the checks: with 20 lines the line count is
    // reported, and only with a valid count the bad style.
    const Case cases[] = {
        {cMbOk, 1, 0, 2, "LBOUND(msg$) <> 1"},
        {cMbOk, 1, 1, 20, "lineCount > 19"},
        {3, 1, 1, 20, "lineCount > 19"},
        {cMbOk, 2, 1, 1, "style = cMbOk, default <> 1"},
        {cMbOkCancel, 0, 1, 1, "style = cMbOkCancel, (default <> 1) AND (default <> 2)"},
        {cMbRetryCancel, 3, 1, 1, "style = cMbRetryCancel, (default <> 1) AND (default <> 2)"},
        {cMbYesNo, 0, 1, 1, "style = cMbYesNo, (default <> 1) AND (default <> 2)"},
        {cMbYesNoCancel, 4, 1, 1, "style = cMbYesNoCancel, (default < 1) OR (default > 3)"},
        {cMbYesNoCancel, 0, 1, 1, "style = cMbYesNoCancel, (default < 1) OR (default > 3)"},
        {3, 1, 1, 1, "bad style value"},
        {0, 1, 1, 1, "bad style value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        Start(Config());
        OpenDesktop(7, 1, "");
        std::remove("errorlog.bas");
        // The upper bound follows from the count: 0 to 1 for the first case, 1 to 20 for the
        // second.
        general::TextList lines(c.lower, c.lower + c.lines - 1);
        WindowSpec win;
        win.border = 1;
        std::string log = FailureOf([&] { MessageBox(win, c.style, c.defaultButton, "", lines); });
        // The whole log is compared, so the wording of a condition in MessageBox and in the table
        // must change together.
        EXPECT_EQ(log, std::string("' DIALOG\r\n' MessageBox\r\n' ") + c.condition + "\r\n");
        // The desktop itself counts as window 1.
        EXPECT_EQ(Dialog().sCurrentWindow, 1) << "no window was opened before the check";
    }
}

}  // namespace
