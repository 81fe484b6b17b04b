// Check box, option button and label on the headless console.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "tests/support/fixture.h"
#include "tests/support/scene.h"

namespace {

using dialog::cBlack;
using dialog::CheckBox;
using dialog::Label;
using dialog::OptionButton;
using dialog::TextBox;

// Drives check boxes, option buttons and labels with scripted keys and mouse steps, then compares
// the drawn characters, colours, focus and control values with expected ones. A test fills a
// control record, hands scene::Run a script and a dialog body that registers the controls on each
// pass, and reads the screen and dialog state afterwards. Registration order matters, because it
// gives controls their numbers and decides where Tab, the arrow keys and a label's hot key lead.
// Records live outside the body, since values and internal data must last from pass to pass. The
// last group runs calls that break a precondition and compares the logged check.
class CheckBoxTest : public testing_support::MachineTest {};

// Black on white, so the hot letter (high white) stands out: 70h and 7Fh.
constexpr int cPlain = 0x70;
constexpr int cHot = 0x7F;

// The tests read 0 as no control having the focus; any other result is compared with a control's
// internal.index or its number in registration order.
int16_t Focus() { return dialog::ActiveControl(); }

// ---------------------------------------------------------------- check box

TEST_F(CheckBoxTest, DrawsMarkCaptionAndHotLetter) {
    CheckBox chk{};
    chk.row = 5;
    chk.col = 10;
    // Counts passes through the dialog body. The value changes after the third call, so the X can
    // only come from a later call that notices the new value; the 200 wait leaves time for it.
    int passes = 0;
    int status = scene::Run("wait 200\n", scene::Dialog([&] {
        dialog::CpCheckBox(chk, "&Visible");
        if (++passes == 3) chk.value = -1;   // the application checks it between calls
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(scene::Chars(5, 10, 11), "[X] Visible");
    // The box covers col + 3 + caption length without the ampersand: 10 + 3 + 7 = 20.
    EXPECT_EQ(chk.internal.lastCol, 20);
    EXPECT_EQ(chk.internal.hotKey, 'V');
    // The mark takes columns 10 to 12 and a blank column 13, so the caption and its hot letter V
    // start in column 14.
    EXPECT_EQ(scene::Attr(5, 14), cHot);
    for (int col : {10, 11, 13, 15, 20}) EXPECT_EQ(scene::Attr(5, col), cPlain) << "column " << col;
    const dialog::ControlEntry& e = dialog::CurrentEntry(chk.internal.index);
    EXPECT_EQ(e.type, dialog::cCtlCheckBox);
    EXPECT_EQ(e.row, 5);
    EXPECT_EQ(e.lastRow, 5);
    EXPECT_EQ(e.col, 10);
    EXPECT_EQ(e.lastCol, 20);
    // a check box never takes the focus by registering
    EXPECT_EQ(Focus(), 0);
}

// An ampersand with no letter after it is dropped from the drawn caption and gives no hot key, so
// neither k nor Alt+k in the script may change the value.
TEST_F(CheckBoxTest, TrailingAmpersandMarksNoHotLetter) {
    CheckBox chk{};
    chk.row = 5;
    chk.col = 10;
    int status = scene::Run("type k\nkey Alt+k\nwait 100\n",
                            scene::Dialog([&] { dialog::CpCheckBox(chk, "Keep&"); }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    // Nine characters are read although the box ends in column 17 (10 + 3 + 4). The ninth, in
    // column 18, must be blank, which shows that the ampersand was not drawn.
    EXPECT_EQ(scene::Chars(5, 10, 9), "[ ] Keep ");
    EXPECT_EQ(chk.internal.altKey, 0);
    EXPECT_EQ(chk.internal.lastCol, 17);
    EXPECT_EQ(chk.value, 0);
    for (int col = 10; col <= 18; ++col) EXPECT_EQ(scene::Attr(5, col), cPlain) << "column " << col;
}

TEST_F(CheckBoxTest, BlankHotLetterTogglesOnce) {
    // "Keep& it": the hot letter is the blank, so Space is the box's hot
    // key; used as such it is not taken as the focused box's Space as well
    for (const char* script : {"key Space\n", "key Space\nkey Space\nkey Space\n"}) {
        // Restarts the machine for each script, so that the screen and focus left by the first run
        // cannot satisfy the checks of the second.
        Start(Config());
        CheckBox chk{};
        chk.row = 5;
        chk.col = 10;
        int status = scene::Run(script, scene::Dialog([&] { dialog::CpCheckBox(chk, "Keep& it"); }, cBlack, 7));
        EXPECT_EQ(status, platform::cExitScriptEnded);
        // Both scripts press Space an odd number of times, so one toggle a press ends at -1: three
        // presses give -1, 0, -1. Were a press counted both as hot key and as the focused box's
        // Space, every press would cancel itself and leave 0.
        EXPECT_EQ(chk.value, -1) << script;
        EXPECT_EQ(Focus(), chk.internal.index) << script;
        EXPECT_EQ(scene::Chars(5, 10, 11), "[X] Keep it") << script;
    }
}

// One script with the state it must leave. Check box values are -1 for checked and 0 for
// unchecked, so they are compared as numbers and not as true or 1.
struct ToggleCase {
    const char* name;
    bool textBoxFirst;        // a text box registered before the check box has the focus
    const char* script;
    int16_t value;            // the check box's value afterwards
    bool focused;             // the check box has the focus afterwards
    const char* text;         // the text box's text afterwards
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class CheckBoxToggle : public CheckBoxTest, public ::testing::WithParamInterface<ToggleCase> {};

// The press takes the focus and the release inside the box toggles it. PressReleasedOutside
// therefore ends with value 0 but focused, while PressBeganOutside ends with neither. The box
// covers columns 10 to 20, so a click in 20 counts and one in 21 misses.
TEST_P(CheckBoxToggle, TogglesByClickSpaceAndHotKey) {
    const ToggleCase& c = GetParam();
    CheckBox chk{};
    chk.row = 5;
    chk.col = 10;
    TextBox txt{};
    txt.row = 8;
    txt.col = 10;
    txt.cols = 12;
    std::string text;
    int status = scene::Run(c.script, scene::Dialog([&] {
        // The text box has to come first: it then holds the focus when the script starts, so a
        // plain v becomes text while Alt+v still reaches the check box. In the other cases it is
        // never registered and text stays empty.
        if (c.textBoxFirst) dialog::CpTextBox(txt, text);
        dialog::CpCheckBox(chk, "&Visible");
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(chk.value, c.value);
    // Compares two truth values: with no focus ActiveControl gives 0, and with the text box
    // focused it gives that box's number, and both differ from the check box's index.
    EXPECT_EQ(Focus() == chk.internal.index, c.focused);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(scene::Chars(5, 11, 1), c.value ? "X" : " ");
    // The capture must be given up even when the button was released outside the box, or later
    // mouse input would still belong to it.
    EXPECT_EQ(dialog::Dialog().sMouseCaptured, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBoxToggle,
    ::testing::Values(
        ToggleCase{"ClickOnMark", false, "click 5 11\n", -1, true, ""},
        ToggleCase{"ClickOnLastColumn", false, "click 5 20\n", -1, true, ""},
        ToggleCase{"ClickPastLastColumn", false, "click 5 21\n", 0, false, ""},
        ToggleCase{"TwoClicks", false, "click 5 11\nclick 5 16\n", 0, true, ""},
        ToggleCase{"AltHotKey", false, "key Alt+v\n", -1, true, ""},
        ToggleCase{"PlainHotLetter", false, "type v\n", -1, true, ""},
        ToggleCase{"SpaceAfterHotKey", false, "key Alt+v\nkey Space\n", 0, true, ""},
        ToggleCase{"SpaceWithoutFocus", false, "key Space\n", 0, false, ""},
        ToggleCase{"PressReleasedOutside", false, "mouse 5 12\npress\nmouse 6 12\nrelease\n", 0, true, ""},
        ToggleCase{"PressBeganOutside", false, "mouse 6 12\npress\nmouse 5 12\nrelease\n", 0, false, ""},
        ToggleCase{"LetterGoesToFocusedTextBox", true, "type v\n", 0, false, "v"},
        ToggleCase{"AltWorksOverTextBox", true, "key Alt+v\n", -1, true, ""},
        ToggleCase{"TabFromTextBoxThenSpace", true, "key Tab\nkey Space\n", -1, true, ""}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

// The waits between the keys let the dialog body run again, so each key is handled with the focus
// the one before it left.
TEST_F(CheckBoxTest, FocusedBoxHandsOnFocusKeysAndShowsCursorOnMark) {
    CheckBox chk{};
    chk.row = 5;
    chk.col = 10;
    CheckBox below{};
    below.row = 7;
    below.col = 10;
    std::vector<int16_t> focusAfter;
    int status = scene::Run("key Alt+v\nwait 100\nkey Down\nwait 100\nkey Shift+Tab\nwait 100\nkey Ins\nwait 100\n",
                            scene::Dialog([&] {
                                dialog::CpCheckBox(chk, "&Visible");
                                dialog::CpCheckBox(below, "&Bold");
                            }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    // Alt+V focused the first box, Down moved to the second, Shift+Tab back
    EXPECT_EQ(Focus(), chk.internal.index);
    // Moving the focus onto a box and away again must not toggle it; the first box is checked only
    // because Alt+V is its hot key.
    EXPECT_EQ(below.value, 0);
    EXPECT_EQ(chk.value, -1);
    // The cursor sits on the mark, one column right of the opening bracket: 10 + 1 = 11.
    EXPECT_EQ(platform::CursorRow(), 5);
    EXPECT_EQ(platform::CursorCol(), 11);
    EXPECT_TRUE(platform::CurrentMachine().video.cursorVisible);
    // Insert toggles the typing mode, and the cursor is a block
    EXPECT_EQ(dialog::Dialog().sOverwriteMode, -1);
    EXPECT_EQ(platform::CurrentMachine().video.cursorStart, 0);
    EXPECT_EQ(platform::CurrentMachine().video.cursorEnd, 7);
}

// ---------------------------------------------------------------- option button

struct Options {
    // Two independent groups, a b c and x y, each starting with its first button selected. The
    // rows of x and y repeat those of a and b, so only the group number can keep the groups apart.
    OptionButton a{}, b{}, c{}, x{}, y{};
    Options() {
        for (OptionButton* o : {&a, &b, &c}) o->group = 1;
        for (OptionButton* o : {&x, &y}) o->group = 2;
        a.row = 4, b.row = 5, c.row = 6, x.row = 4, y.row = 5;
        a.col = b.col = c.col = 10;
        x.col = y.col = 40;
        a.value = -1;
        x.value = -1;
    }
    // The order is part of the tests: Down from a leads to b because b is registered next. The hot
    // letters A, B, G, X and Y differ, so each key names one button.
    void Pass() {
        dialog::CpOptionButton(a, "&Alpha");
        dialog::CpOptionButton(b, "&Beta");
        dialog::CpOptionButton(c, "&Gamma");
        dialog::CpOptionButton(x, "&X-ray");
        dialog::CpOptionButton(y, "&Yankee");
    }
    std::string Marks() const {
        return scene::Chars(4, 11, 1) + scene::Chars(5, 11, 1) + scene::Chars(6, 11, 1) + "/" +
               scene::Chars(4, 41, 1) + scene::Chars(5, 41, 1);
    }
    std::vector<int16_t> Values() const { return {a.value, b.value, c.value, x.value, y.value}; }
};

// The marks come from the screen and the values from the records, so a case fails if the drawing
// and the stored selection disagree.
struct GroupCase {
    const char* name;
    const char* script;
    const char* marks;               // marks of a b c / x y on the screen
    std::vector<int16_t> values;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class OptionGroup : public CheckBoxTest, public ::testing::WithParamInterface<GroupCase> {};

// Choosing a button must clear the rest of its own group and leave the other alone: ClickThird
// gives 0, 0, -1 for a b c while x keeps -1. Space on a button already selected leaves it
// selected, unlike a check box, which would toggle.
TEST_P(OptionGroup, SelectsOneButtonOfItsGroup) {
    const GroupCase& c = GetParam();
    Options o;
    int status = scene::Run(c.script, scene::Dialog([&] { o.Pass(); }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(o.Marks(), c.marks);
    EXPECT_EQ(o.Values(), c.values);
    EXPECT_EQ(dialog::Dialog().sMouseCaptured, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionGroup,
    ::testing::Values(
        GroupCase{"Untouched", "wait 100\n", "*  /* ", {-1, 0, 0, -1, 0}},
        GroupCase{"ClickThird", "click 6 12\nwait 100\n", "  */* ", {0, 0, -1, -1, 0}},
        GroupCase{"ClickOtherGroup", "click 5 45\nwait 100\n", "*  / *", {-1, 0, 0, 0, -1}},
        GroupCase{"HotKey", "key Alt+b\nwait 100\n", " * /* ", {0, -1, 0, -1, 0}},
        GroupCase{"PlainHotLetter", "type g\nwait 100\n", "  */* ", {0, 0, -1, -1, 0}},
        GroupCase{"SpaceOnSelectedKeepsIt", "key Alt+a\nkey Space\nwait 100\n", "*  /* ", {-1, 0, 0, -1, 0}},
        GroupCase{"DownThenSpace", "key Alt+a\nkey Down\nkey Space\nwait 100\n", " * /* ", {0, -1, 0, -1, 0}},
        GroupCase{"PressReleasedOutside", "mouse 6 12\npress\nmouse 8 12\nrelease\nwait 100\n", "*  /* ",
                  {-1, 0, 0, -1, 0}},
        GroupCase{"PressBeganOutside", "mouse 8 12\npress\nmouse 6 12\nrelease\nwait 100\n", "*  /* ",
                  {-1, 0, 0, -1, 0}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, TwoPresetButtonsStaySelectedUntilAnotherIsChosen) {
    Options o;
    // With a preset by the constructor, group 1 now starts with two selected buttons. Registering
    // must not settle this; only the click on c clears them both.
    o.b.value = -1;
    std::string out;
    int status = scene::Run("wait 100\nsnapshot\nclick 6 12\nwait 100\n",
                            scene::Dialog([&] { o.Pass(); }, cBlack, 7), out);
    EXPECT_EQ(status, platform::cExitScriptEnded);
    std::vector<std::string> before = scene::Snapshot(out, 0);
    // Stops the test here if the snapshot is short, since the indexing below would otherwise run
    // past the vector. Rows and columns count from 0 in it, so row 4, column 10 is before[3] at
    // offset 9.
    ASSERT_EQ(before.size(), 25u);
    EXPECT_EQ(before[3].substr(9, 9), "(*) Alpha");
    EXPECT_EQ(before[4].substr(9, 8), "(*) Beta");
    EXPECT_EQ(o.Marks(), "  */* ");
}

TEST_F(CheckBoxTest, ApplicationClearingAButtonSelectsNoOther) {
    Options o;
    int passes = 0;
    int status = scene::Run("wait 200\n", scene::Dialog([&] {
        o.Pass();
        // Clears the selected button from outside the control, after its group has been
        // registered. A group may stay with nothing selected, so b and c must keep 0.
        if (++passes == 3) o.a.value = 0;
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(o.Marks(), "   /* ");
    EXPECT_EQ(o.Values(), (std::vector<int16_t>{0, 0, 0, -1, 0}));
    // The registered entry holds a copy of the value, which has to follow the record once the
    // application changes it.
    EXPECT_EQ(dialog::CurrentEntry(o.a.internal.index).value, 0);
}

TEST_F(CheckBoxTest, OptionButtonDrawsCaptionAndRegistersGroup) {
    Options o;
    int status = scene::Run("wait 100\n", scene::Dialog([&] { o.Pass(); }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(scene::Chars(4, 10, 9), "(*) Alpha");
    EXPECT_EQ(scene::Chars(6, 10, 9), "( ) Gamma");
    EXPECT_EQ(scene::Attr(6, 14), cHot);
    EXPECT_EQ(scene::Attr(6, 15), cPlain);
    // The same sum as for a check box: 10 + 3 + 5 letters of Gamma = 18.
    EXPECT_EQ(o.c.internal.lastCol, 18);
    const dialog::ControlEntry& e = dialog::CurrentEntry(o.y.internal.index);
    EXPECT_EQ(e.type, dialog::cCtlOptionButton);
    EXPECT_EQ(e.group, 2);
    EXPECT_EQ(e.col, 40);
    EXPECT_EQ(e.lastCol, 40 + 3 + 6);
    // A preset selection does not bring the focus with it; a and x are both selected here and no
    // control is focused.
    EXPECT_EQ(Focus(), 0);
}

// ---------------------------------------------------------------- label

struct LabelCase {
    const char* name;
    const char* script;
    const char* caption;
    // Numbers follow the order of the calls in the test body, starting at 1, so 3 is the text box
    // and 4 the last check box.
    int16_t focus;   // control number with the focus afterwards
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelFocus : public CheckBoxTest, public ::testing::WithParamInterface<LabelCase> {};

// Controls: 1 check box "&Visible", 2 label, 3 text box, 4 check box "&Bold".
TEST_P(LabelFocus, HotKeyMovesFocusToNextControl) {
    const LabelCase& c = GetParam();
    CheckBox first{}, last{};
    first.row = 3, first.col = 10;
    last.row = 12, last.col = 10;
    Label lbl{};
    lbl.row = 6, lbl.col = 10;
    TextBox txt{};
    txt.row = 6, txt.col = 20, txt.cols = 12;
    std::string text;
    int status = scene::Run(c.script, scene::Dialog([&] {
        dialog::CpCheckBox(first, "&Visible");
        dialog::CpLabel(lbl, c.caption);
        dialog::CpTextBox(txt, text);
        dialog::CpCheckBox(last, "&Bold");
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(Focus(), c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFocus,
    ::testing::Values(
        // the text box took the focus when it registered
        LabelCase{"Start", "wait 100\n", "Na&me:", 3},
        LabelCase{"AltFromCheckBox", "key Alt+b\nkey Alt+m\n", "Na&me:", 3},
        LabelCase{"LetterFromCheckBox", "key Alt+b\ntype m\n", "Na&me:", 3},
        // the letter alone is text while the text box has the focus
        LabelCase{"LetterIntoTextBox", "type m\nkey Alt+b\n", "Na&me:", 4},
        LabelCase{"NoHotKey", "key Alt+b\nkey Alt+m\ntype m\n", "Name:", 4}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, LabelDrawsOnceAndNeverTakesFocus) {
    Label lbl{};
    lbl.row = 6, lbl.col = 10;
    CheckBox chk{};
    chk.row = 8, chk.col = 10;
    // The click lands on the label's second letter, and still no control may have the focus at the
    // end.
    int status = scene::Run("click 6 11\nwait 100\n", scene::Dialog([&] {
        dialog::CpLabel(lbl, "Na&me:");
        dialog::CpCheckBox(chk, "&Visible");
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(scene::Chars(6, 10, 5), "Name:");
    // The caption starts right at the label's column, with N in 10, a in 11 and the hot m in 12.
    EXPECT_EQ(scene::Attr(6, 12), cHot);
    EXPECT_EQ(scene::Attr(6, 11), cPlain);
    const dialog::ControlEntry& e = dialog::CurrentEntry(lbl.internal.index);
    EXPECT_EQ(e.type, dialog::cCtlLabel);
    // A label has no mark, so its last column is 10 + 5 - 1 = 14, without the 3 that check boxes
    // and option buttons add.
    EXPECT_EQ(e.lastCol, 14);
    EXPECT_EQ(Focus(), 0);
}

// The label with the hot key is the fourth and last control, so the search for the next one starts
// over at the first. It passes the disabled button and the plain label, which cannot take the
// focus, and stops at the check box, number 3.
TEST_F(CheckBoxTest, LabelAsLastControlWrapsPastLabelsAndDisabledButtons) {
    dialog::CommandButton off{};
    off.row = 3, off.col = 10, off.disabled = -1;
    Label first{};
    first.row = 5, first.col = 10;
    CheckBox chk{};
    chk.row = 7, chk.col = 10;
    Label lbl{};
    lbl.row = 9, lbl.col = 10;
    int status = scene::Run("key Alt+n\nwait 100\n", scene::Dialog([&] {
        dialog::CpCommandButton(off, "  Off  ");
        dialog::CpLabel(first, "Plain");
        dialog::CpCheckBox(chk, "&Visible");
        dialog::CpLabel(lbl, "&Next");
    }, cBlack, 7));
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_EQ(Focus(), chk.internal.index);
}

// ---------------------------------------------------------------- assertions

struct CheckCase {
    const char* name;
    std::function<void()> call;   // run with a window open unless it says otherwise
    bool openWindow;
    const char* log;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CaptionedChecks : public CheckBoxTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CaptionedChecks, FailedCheckIsLoggedAndEndsTheProgram) {
    const CheckCase& c = GetParam();
    int status = 0;
    std::string log = scene::FailedCheck([&] {
        // The cases without a window prove the sCurrentWindow check. The window is only 10 rows by
        // 40 columns, yet a caption ending in column 80 is accepted: positions are checked against
        // the 25 by 80 screen and not against the window.
        if (c.openWindow) {
            dialog::WindowSpec win;
            win.rows = 10;
            win.cols = 40;
            dialog::OpenWindow(win, "");
        }
        c.call();
    }, status);
    EXPECT_EQ(log, c.log);
    // a failed check ends through the fatal-error report; the accepted call
    // ends normally
    if (*c.log) EXPECT_EQ(status, platform::cExitFatalError);
    else EXPECT_EQ(status, platform::cExitNormal);
}

// Sets only the position and leaves the other fields zero, so a case differs from a valid call
// just in the row, column or caption it means to test. The lambdas keep the result in a named
// variable because the control call writes to the record.
CheckBox Chk(int16_t row, int16_t col) {
    CheckBox c{};
    c.row = row, c.col = col;
    return c;
}
OptionButton Opt(int16_t row, int16_t col) {
    OptionButton o{};
    o.row = row, o.col = col;
    return o;
}
Label Lbl(int16_t row, int16_t col) {
    Label l{};
    l.row = row, l.col = col;
    return l;
}

// The width cases sit one column past the limit: 8 + 3 + 70 = 81 for the marked controls and 72 +
// 10 - 1 = 81 for a label. LblColumnWraps needs two letters, since 32767 + 2 - 1 = 32768 is the
// first sum beyond 16 signed bits; with one letter it would still fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionedChecks,
    ::testing::Values(
        CheckCase{"ChkNoWindow", [] { CheckBox c = Chk(5, 5); dialog::CpCheckBox(c, "x"); }, false,
                  "DIALOG|CpCheckBox|sCurrentWindow < 1"},
        CheckCase{"ChkEmpty", [] { CheckBox c = Chk(5, 5); dialog::CpCheckBox(c, ""); }, true,
                  "DIALOG|CpCheckBox|caption$ = <null>"},
        CheckCase{"ChkRowLow", [] { CheckBox c = Chk(0, 5); dialog::CpCheckBox(c, "x"); }, true,
                  "DIALOG|CpCheckBox|chk.row < 1"},
        CheckCase{"ChkRowHigh", [] { CheckBox c = Chk(26, 5); dialog::CpCheckBox(c, "x"); }, true,
                  "DIALOG|CpCheckBox|chk.row > 25"},
        CheckCase{"ChkColLow", [] { CheckBox c = Chk(5, 0); dialog::CpCheckBox(c, "x"); }, true,
                  "DIALOG|CpCheckBox|chk.col < 1"},
        CheckCase{"ChkTooWide", [] { CheckBox c = Chk(5, 8); dialog::CpCheckBox(c, std::string(70, 'w')); }, true,
                  "DIALOG|CpCheckBox|chk.internal.lastCol > 80"},
        // a column so large that col + 3 + length runs past 16 bits still fails the check
        CheckCase{"ChkColumnWraps", [] { CheckBox c = Chk(5, 32767); dialog::CpCheckBox(c, "x"); }, true,
                  "DIALOG|CpCheckBox|chk.internal.lastCol > 80"},
        CheckCase{"OptNoWindow", [] { OptionButton o = Opt(5, 5); dialog::CpOptionButton(o, "x"); }, false,
                  "DIALOG|CpOptionButton|sCurrentWindow < 1"},
        CheckCase{"OptEmpty", [] { OptionButton o = Opt(5, 5); dialog::CpOptionButton(o, ""); }, true,
                  "DIALOG|CpOptionButton|caption$ = <null>"},
        CheckCase{"OptRowLow", [] { OptionButton o = Opt(0, 5); dialog::CpOptionButton(o, "x"); }, true,
                  "DIALOG|CpOptionButton|opt.row < 1"},
        CheckCase{"OptRowHigh", [] { OptionButton o = Opt(26, 5); dialog::CpOptionButton(o, "x"); }, true,
                  "DIALOG|CpOptionButton|opt.row > 25"},
        CheckCase{"OptColLow", [] { OptionButton o = Opt(5, 0); dialog::CpOptionButton(o, "x"); }, true,
                  "DIALOG|CpOptionButton|opt.col < 1"},
        CheckCase{"OptTooWide", [] { OptionButton o = Opt(5, 8); dialog::CpOptionButton(o, std::string(70, 'w')); },
                  true, "DIALOG|CpOptionButton|opt.internal.lastCol > 80"},
        CheckCase{"OptColumnWraps", [] { OptionButton o = Opt(5, 32767); dialog::CpOptionButton(o, "x"); }, true,
                  "DIALOG|CpOptionButton|opt.internal.lastCol > 80"},
        CheckCase{"LblNoWindow", [] { Label l = Lbl(5, 5); dialog::CpLabel(l, "x"); }, false,
                  "DIALOG|CpLabel|sCurrentWindow < 1"},
        CheckCase{"LblEmpty", [] { Label l = Lbl(5, 5); dialog::CpLabel(l, ""); }, true,
                  "DIALOG|CpLabel|caption$ = <null>"},
        CheckCase{"LblRowLow", [] { Label l = Lbl(0, 5); dialog::CpLabel(l, "x"); }, true,
                  "DIALOG|CpLabel|lbl.row < 1"},
        CheckCase{"LblRowHigh", [] { Label l = Lbl(26, 5); dialog::CpLabel(l, "x"); }, true,
                  "DIALOG|CpLabel|lbl.row > 25"},
        CheckCase{"LblColLow", [] { Label l = Lbl(5, 0); dialog::CpLabel(l, "x"); }, true,
                  "DIALOG|CpLabel|lbl.col < 1"},
        CheckCase{"LblTooWide", [] { Label l = Lbl(5, 72); dialog::CpLabel(l, "0123456789"); }, true,
                  "DIALOG|CpLabel|lastCol > 80"},
        CheckCase{"LblColumnWraps", [] { Label l = Lbl(5, 32767); dialog::CpLabel(l, "xy"); }, true,
                  "DIALOG|CpLabel|lastCol > 80"},
        // the widest accepted captions end in column 80
        CheckCase{"LblFitsAt71", [] { Label l = Lbl(5, 71); dialog::CpLabel(l, "0123456789");
                                      // Ends exactly in the last column: 7 + 3 + 70 = 80, as the
                                      // label does with 71 + 10 - 1.
                                      CheckBox c = Chk(6, 7); dialog::CpCheckBox(c, std::string(70, 'w'));
                                      // Accepted calls return, so the case has to end the program
                                      // itself to give the normal exit status expected with an
                                      // empty log.
                                      platform::EndProgram(platform::cExitNormal); },
                  true, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
