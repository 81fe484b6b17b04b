// Command button: looks (focus marks, default marks, held, disabled), the
// first call, key and mouse presses, the default and cancel roles, hot
// keys, disabling and the checks of its arguments. Each case drives the
// polling loop pass by pass on a fresh machine and compares whole screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/bounded_array.h"
#include "platform/machine.h"
#include "tests/support/dialog_screen.h"

namespace {

using namespace dialog;
using testing_support::ButtonLook;
using testing_support::Screen;

// The ampersand marks the hot letter and takes no column on the screen. "  &View Info  " is
// therefore 13 columns wide and "  &Rescan  " is 10.
const char* const cCaptions[3] = {"  &View Info  ", "  &Rescan  ", "   Close   "};
// First column of each caption. With the widths above, View Info covers 18 to 30, Rescan 36 to 45
// and Close 51 to 61.
const int16_t cButtonCols[3] = {18, 36, 51};
constexpr int16_t cButtonRow = 17;

// Queues one key; it is read when a later pass runs. A failed ASSERT here leaves this helper but
// not the test that called it.
void Key(const std::string& name) {
    platform::KeyStroke k;
    ASSERT_TRUE(platform::KeyForName(name, k)) << name;
    ASSERT_TRUE(platform::PushKey(k));
}

// Turns a text cell counted from 1 into mouse coordinates of 8 units per cell: row 17, column 40
// becomes x 312, y 128. The state holds over all following passes until the next call.
void Mouse(int row, int col, bool down) { platform::SetMouse((col - 1) * 8, (row - 1) * 8, down ? 1 : 0); }

// A window like the main dialog: a list box of four lines, then the three
// buttons "View Info" (default), "Rescan" and "Close" (cancel).
class ButtonTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Prepare();
    }

    // A fresh machine with the window open and fresh records.
    void Prepare() {
        // The machine must be started before the desktop and window are opened on it. The records
        // are replaced too, because they carry internal state, such as held, from the previous
        // window.
        Start(Config());
        list_ = ListBox{};
        for (auto& b : button_) b = CommandButton{};
        for (int& p : presses_) p = 0;
        OpenDesktop(7, 1, "");
        WindowSpec w;
        w.rows = 12;
        w.cols = 70;
        w.titleBar = -1;
        OpenWindow(w, "Tarvinox");
        // Taken with the window open and before any control has drawn, so that Expected can paint
        // the controls on a copy of it.
        base_ = testing_support::CaptureScreen();
        items_.Redim(1, 4);
        for (int i = 1; i <= 4; ++i) items_(i) = "Line " + std::to_string(i);
        list_.row = 9;
        list_.col = 10;
        list_.rows = 6;
        list_.cols = 62;
        for (int b = 0; b < 3; ++b) {
            button_[b].row = cButtonRow;
            button_[b].col = cButtonCols[b];
        }
        button_[0].isDefault = -1;
        button_[2].cancel = -1;
    }

    // One pass of the loop; counts the passes in which each button was pressed.
    void Pass() {
        // The order of the calls fixes the control numbers used with activeControl and
        // CurrentEntry: the list box is 1, View Info 2, Rescan 3 and Close 4.
        CpListBox(list_, items_);
        for (int b = 0; b < 3; ++b) {
            CpCommandButton(button_[b], cCaptions[b]);
            // pressed is looked at right after each call. A press that lasted two passes would
            // count twice, which is how the tests notice it.
            if (button_[b].pressed != 0) ++presses_[b];
        }
    }
    // Tests run more than one pass after an input because the list box is called before the
    // buttons: what a button changes can reach the list box no sooner than the next pass.
    void Passes(int n) {
        for (int i = 0; i < n; ++i) Pass();
    }

    // Builds the whole expected screen from the empty window, the list box and one look per
    // button. The selected line is taken from list_ itself, and the top item is 1 because the
    // tests here do not scroll.
    Screen Expected(ButtonLook a, ButtonLook b, ButtonLook c) const {
        Screen s = base_;
        testing_support::ListLook l;
        l.row = 9, l.col = 10, l.rows = 6, l.cols = 62;
        for (int i = 1; i <= 4; ++i) l.items.push_back(items_(i));
        l.selected = list_.selectedItem;
        l.topItem = 1;
        testing_support::PaintListBox(s, l);
        const ButtonLook looks[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            testing_support::PaintButton(s, cButtonRow, cButtonCols[i], cCaptions[i], looks[i], 0, 7);
        return s;
    }

    Screen base_;
    general::TextList items_;
    ListBox list_;
    CommandButton button_[3];
    // Passes in which each button reported pressed, counted since the last Prepare.
    int presses_[3] = {0, 0, 0};
};

TEST_F(ButtonTest, FocusMarksFollowTheFocusAndTheDefaultWearsThemForTheList) {
    list_.selectedItem = 1;
    struct Step {
        const char* key;   // nullptr: the screen after the first passes
        ButtonLook looks[3];
        int cursorCol;     // 0: the focus is on the list box
    };
    // The steps build on each other, each starting from the focus the previous one left. The
    // cursor stands on the first letter of the caption: View Info starts at 18 after two blanks,
    // giving 20, and Close starts at 51 after three, giving 54. In the first and last steps the
    // list box has the focus, so View Info wears the marks as the default button.
    const Step steps[] = {
        {nullptr, {ButtonLook::Focus, ButtonLook::Normal, ButtonLook::Normal}, 0},
        {"Tab", {ButtonLook::Focus, ButtonLook::Normal, ButtonLook::Normal}, 20},
        {"Tab", {ButtonLook::Normal, ButtonLook::Focus, ButtonLook::Normal}, 38},
        {"Right", {ButtonLook::Normal, ButtonLook::Normal, ButtonLook::Focus}, 54},
        {"Left", {ButtonLook::Normal, ButtonLook::Focus, ButtonLook::Normal}, 38},
        {"Shift+Tab", {ButtonLook::Focus, ButtonLook::Normal, ButtonLook::Normal}, 20},
        {"Shift+Tab", {ButtonLook::Focus, ButtonLook::Normal, ButtonLook::Normal}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key ? step.key : "start");
        if (step.key) Key(step.key);
        Passes(3);
        EXPECT_SCREEN(Expected(step.looks[0], step.looks[1], step.looks[2]), testing_support::CaptureScreen());
        if (step.cursorCol != 0) {
            EXPECT_EQ(platform::CursorRow(), cButtonRow);
            EXPECT_EQ(platform::CursorCol(), step.cursorCol);
            EXPECT_TRUE(platform::CurrentMachine().video.cursorVisible);
        }
        // Hiding and showing the mouse cursor while drawing must balance, or the counter would
        // drift away from 0 from pass to pass.
        EXPECT_EQ(platform::CurrentMachine().mouse.showCounter, 0) << "mouse cursor left hidden";
    }
    // Moving the focus must not press anything.
    EXPECT_EQ(presses_[0] + presses_[1] + presses_[2], 0);
}

TEST_F(ButtonTest, FirstCallDrawsAndReadsNoInputAndKeepsPressed) {
    // Set before the first call, as an application might do, to see that registering the button
    // does not clear it.
    button_[1].pressed = -1;
    // Queued before any control has been called, so a first pass that read input would take it out
    // of the queue.
    Key("Enter");
    Pass();
    EXPECT_EQ(button_[1].pressed, -1) << "the first call leaves pressed as the application set it";
    EXPECT_EQ(platform::CurrentMachine().keys.size(), 1u) << "the first pass read a key";
    EXPECT_SCREEN(Expected(ButtonLook::Focus, ButtonLook::Normal, ButtonLook::Normal),
                  testing_support::CaptureScreen());
    Pass();
    EXPECT_EQ(button_[1].pressed, 0) << "pressed lasts for one call";
    // The single count comes from the first pass, which saw the value set above. The second pass
    // cleared it, so it added nothing.
    EXPECT_EQ(presses_[1], 1);
}

TEST_F(ButtonTest, KeysPressTheRightButtonOnce) {
    struct Case {
        const char* name;
        // With the list box focused first, each Tab moves one control on, in the order of the
        // calls in Pass.
        int tabs;            // Tab presses before the key: 0 list box, 1 View Info, 2 Rescan
        bool letterSearch;   // the list box takes typed letters
        const char* key;
        int pressed;         // button number 1..3, 0 = none
    };
    const Case cases[] = {
        {"Enter on the list presses the default", 0, false, "Enter", 1},
        {"Enter on another button presses that one", 2, false, "Enter", 2},
        {"Space on a button presses it", 2, false, "Space", 2},
        {"Space on the list presses nothing", 0, false, "Space", 0},
        {"Esc presses the cancel button from the list", 0, false, "Esc", 3},
        {"Esc presses the cancel button from a button", 1, false, "Esc", 3},
        {"hot letter alone", 0, false, "v", 1},
        {"hot letter in upper case", 1, false, "R", 2},
        {"Alt plus the hot letter", 0, false, "Alt+R", 2},
        {"hot letter goes to a searching list", 0, true, "r", 0},
        {"Alt plus the hot letter passes a searching list", 0, true, "Alt+R", 2},
        {"a letter that is no hot key", 0, false, "q", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with zero counts, an empty key queue and the focus on the list box.
        Prepare();
        list_.letterSearch = c.letterSearch ? -1 : 0;
        // The first pass registers and draws the controls without reading input, so the keys are
        // sent after it.
        Passes(2);
        for (int i = 0; i < c.tabs; ++i) {
            Key("Tab");
            Passes(3);
        }
        Key(c.key);
        Passes(4);
        // All three buttons are checked, so a press of the wrong button fails as well as a missing
        // or repeated one. For Esc pressed is 3, which matches b = 2.
        for (int b = 0; b < 3; ++b) EXPECT_EQ(presses_[b], c.pressed == b + 1 ? 1 : 0) << "button " << b + 1;
    }
}

// A plain hot letter belongs to the focused control if that control takes typed letters; with Alt
// it reaches the button in either case. A drop-down without letter search lets the plain letter
// through.
TEST_F(ButtonTest, ControlsThatTakeTypedLettersKeepThePlainLetter) {
    // The focus is on the control registered first, before the button. The
    // text box types an "x" first, so the button reads the next key before it.
    enum class First { TextBox, SearchingDropDown, DropDown };
    struct Case {
        const char* name;
        First first;
        const char* key;
        int presses;
    };
    const Case cases[] = {
        {"letter into a text box", First::TextBox, "g", 0},
        {"Alt past a text box", First::TextBox, "Alt+G", 1},
        {"letter into a searching drop-down", First::SearchingDropDown, "g", 0},
        {"Alt past a searching drop-down", First::SearchingDropDown, "Alt+G", 1},
        {"letter past a drop-down that does not search", First::DropDown, "g", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Config());
        OpenDesktop(7, 1, "");
        WindowSpec w;
        w.rows = 12;
        w.cols = 50;
        OpenWindow(w, "");
        TextBox txt;
        txt.row = 9, txt.col = 20, txt.cols = 20;
        std::string text;
        DropDownListBox ddl;
        ddl.row = 9, ddl.col = 20, ddl.rows = 6, ddl.cols = 20;
        ddl.letterSearch = c.first == First::SearchingDropDown ? -1 : 0;
        general::TextList items(1, 2);
        items(1) = "Alpha";
        items(2) = "Beta";
        CommandButton go;
        go.row = 13, go.col = 35;
        int presses = 0;
        // Calls just one of the two possible first controls, then the button, so that the first
        // control is number 1 and gets the focus. The record of the other stays untouched.
        auto pass = [&] {
            if (c.first == First::TextBox)
                CpTextBox(txt, text);
            else
                CpDropDownListBox(ddl, items);
            CpCommandButton(go, "  &Go  ");
            if (go.pressed != 0) ++presses;
        };
        pass();
        pass();
        // The letter rules depend on where the focus is, so the case is pointless if it is not on
        // the first control.
        ASSERT_EQ(TopWindow().activeControl, 1);
        if (c.first == First::TextBox) Key("x");
        Key(c.key);
        for (int i = 0; i < 4; ++i) pass();
        EXPECT_EQ(presses, c.presses);
        // The drop-down stays on "Alpha", as neither item begins with g. In the text box cases it
        // is never called, and its selectedItem keeps the initial 0.
        EXPECT_EQ(ddl.selectedItem, c.first == First::TextBox ? 0 : 1);
        if (c.first == First::TextBox) {
            // The text shows where the letter went: "xg" if the text box took the g, "x" alone if
            // Alt+G went to the button.
            EXPECT_EQ(text, c.presses == 0 ? "xg" : "x");
        }
    }
}

TEST_F(ButtonTest, TheFirstOfTwoCancelButtonsCalledTakesEsc) {
    // Close is already a cancel button from Prepare. Rescan is called before it in each pass and
    // so gets the key first.
    button_[1].cancel = -1;
    Passes(2);
    Key("Esc");
    Passes(4);
    EXPECT_EQ(presses_[1], 1);
    EXPECT_EQ(presses_[2], 0);
}

TEST_F(ButtonTest, MousePressHoldAndRelease) {
    // Rescan's caption is columns 36..45; column 46 holds the shadow's
    // right-hand half block, which the held face covers.
    struct MouseStep {
        // Each step sets the mouse to this cell and button state, then runs three passes before
        // the screen is compared.
        int row, col;
        bool down;
        ButtonLook rescan;   // how Rescan looks after the step
        // False once Rescan has taken the focus, because View Info then loses the marks it wears
        // while the list box is focused.
        bool viewInfoMarks;  // the default still wears its marks
    };
    struct Case {
        const char* name;
        std::vector<MouseStep> steps;
        int pressed;   // passes in which Rescan was pressed
    };
    const auto F = ButtonLook::Focus, N = ButtonLook::Normal, H = ButtonLook::HeldFocus;
    // Dragging off the face ends the hold for good: coming back with the button still down does
    // not push it in again, and the release there presses nothing. A press that begins outside the
    // caption, be it on column 46 or at row 8, never starts a hold.
    const Case cases[] = {
        {"press and release on the caption", {{17, 40, true, H, false}, {17, 40, false, F, false}}, 1},
        {"drag off and back, release on the face",
         {{17, 40, true, H, false}, {18, 40, true, F, false}, {17, 40, true, F, false}, {17, 40, false, F, false}},
         0},
        {"press on the column right of the caption", {{17, 46, true, N, true}, {17, 46, false, N, true}}, 0},
        {"press outside every control, dragged onto the caption",
         {{8, 8, true, N, true}, {17, 40, true, N, true}, {17, 40, false, N, true}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        list_.selectedItem = 1;
        Passes(2);
        for (const MouseStep& s : c.steps) {
            Mouse(s.row, s.col, s.down);
            // Three passes with the same mouse state also show that a button held down is not
            // taken for a new press each time.
            Passes(3);
            EXPECT_SCREEN(Expected(s.viewInfoMarks ? F : N, s.rescan, N), testing_support::CaptureScreen())
                << "after the step at " << s.row << "," << s.col << (s.down ? " down" : " up");
        }
        EXPECT_EQ(presses_[1], c.pressed);
        EXPECT_EQ(presses_[0] + presses_[2], 0);
    }
}

// While held, the face is drawn one column to the right, so column 51 is uncovered and columns 52
// to 62 carry the caption.
TEST_F(ButtonTest, AHeldCaptionWithoutHotLetterLeavesItsFirstColumnBlank) {
    // "   Close   " has no hot letter: nothing is recoloured, and the column
    // the face moved away from keeps the window's colours.
    list_.selectedItem = 1;
    Passes(2);
    Mouse(17, 55, true);
    Passes(2);
    EXPECT_SCREEN(Expected(ButtonLook::Normal, ButtonLook::Normal, ButtonLook::HeldFocus),
                  testing_support::CaptureScreen());
    // Black on the window's light grey, checked on its own cell in addition to the whole screen.
    EXPECT_EQ(testing_support::CaptureScreen().Attr(17, 51), testing_support::AttrOf(0, 7));
    Mouse(17, 55, false);
    Passes(2);
    EXPECT_EQ(presses_[2], 1);
}

// A press on column 46 does not count, but a release there does: the held face has moved from
// columns 36 to 45 onto 37 to 46, so that cell is part of the button until it comes up.
TEST_F(ButtonTest, ReleaseOnTheCoveredShadowCellPresses) {
    Passes(2);
    Mouse(17, 40, true);
    Passes(2);
    // Makes sure the hold began, so that the press counted below is the result of the release.
    ASSERT_EQ(button_[1].internal.held, -1);
    // The mouse reaches the cell right of the caption as the button comes up.
    Mouse(17, 46, false);
    Passes(2);
    EXPECT_EQ(presses_[1], 1);
}

TEST_F(ButtonTest, DisablingTheFocusedButtonPassesTheFocusOnAndDrawsGreyOnce) {
    list_.selectedItem = 1;
    Passes(2);
    Key("Tab");
    Passes(2);
    Key("Tab");
    Passes(2);
    // Two Tabs from the list box lead past View Info to Rescan, control 3.
    ASSERT_EQ(TopWindow().activeControl, 3);
    button_[1].disabled = -1;
    Passes(2);
    EXPECT_EQ(TopWindow().activeControl, 4) << "the focus goes to the next control that can take it";
    // The entry changes its type in place and keeps its number, so the controls after it are not
    // renumbered.
    EXPECT_EQ(CurrentEntry(3).type, cCtlButtonOff);
    EXPECT_SCREEN(Expected(ButtonLook::Normal, ButtonLook::Disabled, ButtonLook::Focus),
                  testing_support::CaptureScreen());

    // Drawn once: a cell scribbled over stays so while the button is disabled.
    platform::CurrentMachine().Cell(2, 17, 40)[0] = '#';
    // The focus is on Close, which takes no typed letters, so the r would press Rescan if it were
    // enabled.
    Key("r");
    Passes(3);
    EXPECT_EQ(platform::CurrentMachine().Cell(2, 17, 40)[0], '#');
    EXPECT_EQ(presses_[1], 0) << "a disabled button ignores its hot key";
    Key("Tab");   // from Close, wraps to the list box
    Passes(3);
    EXPECT_EQ(TopWindow().activeControl, 1);
    Key("Tab");
    Passes(3);
    Key("Tab");   // View Info -> steps over the disabled button
    Passes(3);
    EXPECT_EQ(TopWindow().activeControl, 4);

    // Enabling the button restores its type and look but does not bring the focus back: Close
    // keeps it.
    button_[1].disabled = 0;
    Passes(2);
    EXPECT_EQ(CurrentEntry(3).type, cCtlButton);
    EXPECT_SCREEN(Expected(ButtonLook::Normal, ButtonLook::Normal, ButtonLook::Focus),
                  testing_support::CaptureScreen());
    Key("Alt+R");
    Passes(3);
    EXPECT_EQ(presses_[1], 1);
}

TEST_F(ButtonTest, DisabledAtTheFirstCallNeverTakesTheFocus) {
    // The window from Prepare is closed so that the two local buttons become controls 1 and 2 of a
    // new one.
    CloseWindow();
    WindowSpec w;
    w.rows = 10;
    w.cols = 40;
    OpenWindow(w, "");
    CommandButton off, on;
    off.row = on.row = 10;
    off.col = 25;
    on.col = 40;
    off.disabled = -1;
    CpCommandButton(off, "  &Off  ");
    // 0 means that no control has the focus. The disabled button is registered as number 1 all the
    // same, so the next button becomes number 2.
    EXPECT_EQ(TopWindow().activeControl, 0);
    EXPECT_EQ(CurrentEntry(1).type, cCtlButtonOff);
    CpCommandButton(on, "  O&n  ");
    EXPECT_EQ(TopWindow().activeControl, 2);
    Screen s = testing_support::CaptureScreen();
    // The hot letter follows two blanks from column 25, so it is at 27. In "  O&n  " it is the
    // second letter, at 40 + 3 = 43.
    EXPECT_EQ(s.Attr(10, 27), testing_support::AttrOf(7, 15)) << "grey hot letter";
    EXPECT_EQ(s.Attr(10, 43), testing_support::AttrOf(4, 15)) << "red hot letter";
}

TEST_F(ButtonTest, ArgumentChecks) {
    struct Case {
        // The position given to the button. The limits also count the shadow, which takes one more
        // row and one more column than the caption.
        int16_t row, col;
        std::string caption;
        bool window;
        const char* condition;   // nullptr: accepted
    };
    // "  Cancel  " is 10 wide: from column 71 its shadow would fall on 81, from 70 on 80, which is
    // accepted. Likewise row 24 puts the shadow on row 25 and row 25 puts it on 26. Where two
    // arguments are bad, the row shows which check comes first. The 40002-character caption ends
    // beyond 32767; kept in 16 bits, the last column would turn negative and pass.
    const Case cases[] = {
        {10, 10, "", true, "cap$ = <null>"},
        {10, 10, "&", true, "cap$ = <null>"},
        {10, 10, "", false, "cap$ = <null>"},   // before the window check
        {10, 10, " OK ", false, "sCurrentWindow < 1"},
        {0, 0, " OK ", true, "cmd.row < 1"},
        {25, 10, " OK ", true, "lastRow > 25"},
        {24, 0, " OK ", true, "cmd.col < 1"},
        {10, 71, "  Cancel  ", true, "cmd.internal.lastCol > 80"},
        {24, 70, "  Cancel  ", true, nullptr},
        {10, 10, std::string(40000, ' ') + "OK", true, "cmd.internal.lastCol > 80"},   // not wrapped by 16 bits
    };
    for (const Case& c : cases) {
        // Shortened so that the very long caption does not fill the failure message.
        SCOPED_TRACE(c.caption.substr(0, 20));
        SCOPED_TRACE(c.condition ? c.condition : "accepted");
        Start(Config());
        if (c.window) {
            WindowSpec w;
            // The window covers the whole screen, so the limits being tested are those of the
            // screen.
            w.row = 1, w.col = 1, w.rows = 25, w.cols = 80;
            OpenWindow(w, "");
        }
        // Removes the log of an earlier case, so that it cannot be mistaken for the result of this
        // one.
        std::remove("errorlog.bas");
        CommandButton cmd;
        cmd.row = c.row;
        cmd.col = c.col;
        std::string log = FailureOf([&] { CpCommandButton(cmd, c.caption); });
        // The log names the module, the procedure and the condition, each on a line of its own.
        // The condition is compared as text, so rewording a check in CpCommandButton means
        // changing the table too.
        if (c.condition)
            EXPECT_EQ(log, std::string("' DIALOG\r\n' CpCommandButton\r\n' ") + c.condition + "\r\n");
        else
            EXPECT_EQ(log, "");
    }
}

}  // namespace
