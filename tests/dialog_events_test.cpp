// Registration, focus movement, the key hand-over, mouse capture, the
// output screen behind F4, and the caption printer.
#include <gtest/gtest.h>

#include <vector>

#include "dialog/controls.h"
#include "dialog/window.h"
#include "tests/support/toolkit.h"

using namespace dialog;

namespace {

// Checks how the controls of a dialog window share focus, keyboard and mouse, by registering bare
// control records and polling for events without running any real control. The fixture leaves a
// full-screen window 2 open, and its controls are numbered from 1 in the order they are
// registered. Key and Mouse prepare the input, and a poll with a caller number then stands for one
// control's turn in a program's loop. State behind S() carries over from poll to poll, so the
// order of polls, and of direct writes to flags such as sReadNewKey, decides what the next poll
// sees. Flags hold -1 for true and 0 for false.
ControlEntry Ctl(int16_t type, int16_t row, int16_t col, int16_t lastRow = 0, int16_t lastCol = 0) {
    ControlEntry e;
    e.type = type;
    e.row = row;
    e.col = col;
    // A last row or column of 0 means "same as the first", so Ctl(type, 4, 2) is the single cell
    // 4,2 and Ctl(type, 4, 2, 4, 12) covers columns 2 to 12.
    e.lastRow = lastRow != 0 ? lastRow : row;
    e.lastCol = lastCol != 0 ? lastCol : col;
    return e;
}

// Fixture whose tests index sWindow[2] and sControl[2] directly, so they depend on SetUp opening
// exactly the desktop and one window.
class EventsTest : public testing_support::ToolkitTest {
protected:
    // The base SetUp comes first because the steps after it work on the state it prepares. The
    // window covers all 25 rows and 80 columns, so test controls can sit at any screen position.
    void SetUp() override {
        ToolkitTest::SetUp();
        PrimeKeyboard();
        OpenDesktop(7, 1, "");
        WindowSpec w;
        w.row = 1;
        w.col = 1;
        w.rows = 25;
        w.cols = 80;
        w.noShadow = -1;
        OpenWindow(w, "");
    }
    // Passes false for each entry, so no control claims the focus and the active control stays 0
    // until a test sets it.
    static void Layout(const std::vector<ControlEntry>& entries) {
        for (const ControlEntry& e : entries) RegisterControl(e, false);
    }
    struct Event {
        std::string text;
        int16_t code = 0, row = 0, col = 0, down = 0, spare = 0;
    };
    // Starts from a zeroed Event, so an output that PollEvent leaves alone reads as 0 or empty
    // here. A test that must tell "left alone" from "set to 0" has to call PollEvent itself with
    // marker values.
    static Event Poll(int16_t caller) {
        Event e;
        PollEvent(e.text, e.code, e.row, e.col, e.down, e.spare, caller);
        return e;
    }
};

TEST_F(EventsTest, RegistrationNumbersEntriesAndGivesTheFirstFocus) {
    EXPECT_EQ(RegisterControl(Ctl(cCtlLabel, 2, 2, 2, 9), false), 1);
    EXPECT_EQ(RegisterControl(Ctl(cCtlCheckBox, 4, 2, 4, 12), false), 2);
    // Registering with false does not claim the focus, even for a check box, which could take it.
    // Control 3 is the first to pass true.
    EXPECT_EQ(ActiveControl(), 0);
    EXPECT_EQ(ActiveControlType(), 0);
    EXPECT_EQ(RegisterControl(Ctl(cCtlButton, 6, 2, 6, 12), true), 3);
    EXPECT_EQ(RegisterControl(Ctl(cCtlListBox, 8, 2, 14, 30), true), 4);
    EXPECT_EQ(ActiveControl(), 3);   // the first one that can take it keeps it
    EXPECT_EQ(ActiveControlType(), cCtlButton);
    EXPECT_EQ(S().sWindow[2].controlCount, 4);
    const ControlEntry& e = S().sControl[2][4];
    EXPECT_EQ(e.type, cCtlListBox);
    EXPECT_EQ(e.row, 8);
    EXPECT_EQ(e.lastRow, 14);
    EXPECT_EQ(e.lastCol, 30);
    // Compares addresses, not contents: CurrentEntry must give the stored record itself, so that a
    // change made through it reaches sControl.
    EXPECT_EQ(&CurrentEntry(4), &S().sControl[2][4]);

    // A window opened on top numbers its own controls from 1.
    WindowSpec w;
    w.rows = 5;
    w.cols = 20;
    OpenWindow(w, "");
    EXPECT_EQ(RegisterControl(Ctl(cCtlTextBox, 12, 33, 12, 40), true), 1);
    EXPECT_EQ(S().sControl[3][1].type, cCtlTextBox);
    EXPECT_EQ(S().sControl[2][1].type, cCtlLabel);
    // The active control is kept per window. Control 1 has the focus in the new window, whatever
    // number was active in the one below.
    EXPECT_EQ(ActiveControl(), 1);
}

TEST_F(EventsTest, RegistrationRefusesA21stControlAndAMissingWindow) {
    // Fills the table exactly to cMaxControls, which is 20, so the next registration is the first
    // one refused.
    for (int i = 1; i <= cMaxControls; ++i) RegisterControl(Ctl(cCtlLabel, static_cast<int16_t>(i), 1), false);
    ExpectAssertion([] { RegisterControl(Ctl(cCtlLabel, 21, 1), false); }, "RegisterControl",
                    "controlCount = 20");
    // Writes the window number directly to reach the state with no window open. The expected text
    // is the condition that failed, not the one that was required.
    S().sCurrentWindow = 0;
    ExpectAssertion([] { RegisterControl(Ctl(cCtlButton, 1, 1), true); }, "RegisterControl",
                    "sCurrentWindow < 1");
}

// One focus move: the controls to register, the control that has the focus (0 for none), the
// direction code and the control expected to have it afterwards.
struct FocusCase {
    const char* name;
    std::vector<ControlEntry> layout;
    int16_t from, direction, want;
};

class FocusTest : public EventsTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, MovesTheFocus) {
    const FocusCase& c = GetParam();
    Layout(c.layout);
    // Sets the starting focus directly, because Layout gives it to nobody. Where a move finds no
    // target, the test then shows that this value survives.
    S().sWindow[2].activeControl = c.from;
    SetActiveControl(c.from, c.direction);
    EXPECT_EQ(ActiveControl(), c.want);
}

// Layouts: the control number is the position in the list.
const std::vector<ControlEntry> cRowOfButtons = {
    Ctl(cCtlButton, 10, 10, 10, 15), Ctl(cCtlButton, 10, 30, 10, 35), Ctl(cCtlButton, 10, 20, 10, 25)};
// Only controls 2, 4 and 5 can take the focus; 1 is a label and 3 a disabled button. Tab from 2
// therefore lands on 4, and Tab from 5 wraps past 1 to 2.
const std::vector<ControlEntry> cMixed = {
    Ctl(cCtlLabel, 2, 2), Ctl(cCtlButton, 4, 2), Ctl(cCtlButtonOff, 6, 2), Ctl(cCtlButton, 8, 2),
    Ctl(cCtlCheckBox, 10, 2)};

// Direction 0 goes straight to a control, 1 and 2 are Tab and Shift+Tab by number, and 3, 4, 5 and
// 6 are up, down, left and right by position. A spatial move prefers a control aligned with the
// current one, then one that overlaps its rows or columns, then the lowest weighted distance, with
// ties going to the lower number. In the row of buttons the numbers 1, 2, 3 stand at columns 10,
// 30, 20, so Right from 1 gives 3 while Tab gives 2.
INSTANTIATE_TEST_SUITE_P(
    Directions, FocusTest,
    ::testing::Values(
        FocusCase{"RightToTheNearerInTheRow", cRowOfButtons, 1, 6, 3},
        FocusCase{"TabToTheNextNumber", cRowOfButtons, 1, 1, 2},
        FocusCase{"LeftToTheNearer", cRowOfButtons, 2, 5, 3},
        FocusCase{"NothingFurtherLeft", cRowOfButtons, 1, 5, 1},
        FocusCase{"ShiftTabWrapsToTheLast", cRowOfButtons, 1, 2, 3},
        FocusCase{"AlignedBeatsANearerDiagonal",
                  {Ctl(cCtlButton, 10, 10), Ctl(cCtlButton, 9, 12), Ctl(cCtlButton, 5, 10)}, 1, 3, 3},
        FocusCase{"OverlappingBeatsOther",
                  {Ctl(cCtlButton, 10, 20), Ctl(cCtlButton, 9, 5, 9, 12), Ctl(cCtlListBox, 3, 15, 4, 30)}, 1, 3,
                  3},
        FocusCase{"AlignedBeatsOverlapping",
                  {Ctl(cCtlButton, 10, 20), Ctl(cCtlListBox, 8, 15, 9, 30), Ctl(cCtlButton, 2, 20)}, 1, 3, 3},
        FocusCase{"NearestOverlappingLowerNumberOnATie",
                  {Ctl(cCtlButton, 10, 20), Ctl(cCtlButton, 7, 19, 7, 25), Ctl(cCtlButton, 8, 15, 8, 25),
                   Ctl(cCtlButton, 8, 18, 8, 22)},
                  1, 3, 3},
        FocusCase{"EqualWeightsLowerNumber",
                  {Ctl(cCtlButton, 10, 20), Ctl(cCtlButton, 8, 23), Ctl(cCtlButton, 8, 17)}, 1, 3, 2},
        FocusCase{"EqualWeightsLowerNumberEitherSide",
                  {Ctl(cCtlButton, 10, 20), Ctl(cCtlButton, 8, 17), Ctl(cCtlButton, 8, 23)}, 1, 3, 2},
        FocusCase{"RowsWeighMoreThanColumns",   // 4 columns 2 rows (2068) against 1 column 5 rows (2820)
                  {Ctl(cCtlButton, 10, 40), Ctl(cCtlButton, 5, 41), Ctl(cCtlButton, 8, 44)}, 1, 3, 3},
        FocusCase{"SameWeightForSideways",   // right: 1 column 3 rows (1927) against 3 columns 1 row (1269)
                  {Ctl(cCtlButton, 10, 40), Ctl(cCtlButton, 13, 41), Ctl(cCtlButton, 9, 43)}, 1, 6, 3},
        FocusCase{"LargestWeightsStillCompare",
                  {Ctl(cCtlButton, 25, 80), Ctl(cCtlButton, 1, 1), Ctl(cCtlButton, 1, 2)}, 1, 3, 3},
        FocusCase{"DownAlignedBeforeTheNearerDiagonal",
                  {Ctl(cCtlButton, 10, 10), Ctl(cCtlButton, 11, 11), Ctl(cCtlButton, 20, 10)}, 1, 4, 3},
        FocusCase{"LeftOverlappingRows",
                  {Ctl(cCtlButton, 10, 40), Ctl(cCtlButton, 12, 38), Ctl(cCtlListBox, 5, 10, 15, 30)}, 1, 5, 3},
        FocusCase{"SpatialSkipsDisabledAndLabels",
                  {Ctl(cCtlButton, 10, 10), Ctl(cCtlButtonOff, 9, 10), Ctl(cCtlLabel, 8, 10),
                   Ctl(cCtlCheckBox, 3, 10)},
                  1, 3, 4},
        FocusCase{"TabWrapsPastALabel", cMixed, 5, 1, 2},
        FocusCase{"TabStepsOverADisabledButton", cMixed, 2, 1, 4},
        FocusCase{"ShiftTabPastALabelWraps", cMixed, 2, 2, 5},
        FocusCase{"ShiftTabOverADisabledButton", cMixed, 4, 2, 2},
        FocusCase{"TabFromNoFocus", cMixed, 0, 1, 2},
        FocusCase{"DirectlyToAControl", cMixed, 5, 0, 5},
        // Moves that find nothing able to take the focus leave it where it was.
        FocusCase{"DirectlyToALabel", cMixed, 4, 0, 4},
        FocusCase{"TabAmongOnlyLabels",
                  {Ctl(cCtlLabel, 2, 2), Ctl(cCtlButtonOff, 4, 2), Ctl(cCtlLabel, 6, 2)}, 2, 1, 2},
        FocusCase{"ShiftTabAmongOnlyLabels",
                  {Ctl(cCtlLabel, 2, 2), Ctl(cCtlButtonOff, 4, 2), Ctl(cCtlLabel, 6, 2)}, 0, 2, 0},
        FocusCase{"UpFromADisabledButtonWithNothingAbove",
                  {Ctl(cCtlButtonOff, 2, 2), Ctl(cCtlButton, 4, 2)}, 1, 3, 1},
        FocusCase{"TabInAnEmptyWindow", {}, 0, 1, 0}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(EventsTest, BadDirectionIsRefused) {
    // Even with no control to scan.
    ExpectAssertion([] { SetActiveControl(0, 9); }, "SetActiveControl", "bad direction value");
    Layout(cRowOfButtons);
    // These are the values just outside the valid range of 0 to 6, tried now with controls
    // present.
    for (int16_t direction : {int16_t{7}, int16_t{-1}})
        ExpectAssertion([&] { SetActiveControl(1, direction); }, "SetActiveControl", "bad direction value");
}

TEST_F(EventsTest, FocusControlSkipsLabelsAndActiveControlTypeFollows) {
    Layout(cMixed);
    FocusControl(5);
    EXPECT_EQ(ActiveControl(), 5);
    EXPECT_EQ(ActiveControlType(), cCtlCheckBox);
    // Control 1 is a label, so the request changes nothing and the focus stays on 5.
    FocusControl(1);
    EXPECT_EQ(ActiveControl(), 5);
    FocusControl(2);
    EXPECT_EQ(ActiveControlType(), cCtlButton);
}

// The caller that reads a key becomes its owner, and the others are offered the same key until the
// owner polls again. That second poll by the owner means the key has gone round once, so the next
// one is read. Setting sReadNewKey ends the round early.
TEST_F(EventsTest, AKeyIsOfferedOnceToEveryControl) {
    for (const char* k : {"a", "b", "c"}) Key(k);
    struct Step { int16_t caller; int16_t want; bool acts; };
    const Step passes[] = {
        {1, 'a', false}, {2, 'a', false}, {3, 'a', false},   // 1 reads it, nobody uses it
        {1, 'b', false}, {2, 'b', true},  {3, 'c', false},   // 2 uses b, so 3 reads c
        {1, 'c', false}, {2, 'c', false}, {3, 0, false},     // back at its reader: no key left
        {1, 0, false},   // "no key" is the current key now, read by 3
    };
    int n = 0;
    for (const Step& s : passes) {
        Event e = Poll(s.caller);
        EXPECT_EQ(e.code, s.want) << "step " << n;
        EXPECT_EQ(e.text, s.want != 0 ? std::string(1, static_cast<char>(s.want)) : std::string()) << "step " << n;
        // Stands for a control that used the key. In the fifth step caller 2 uses b, so caller 3
        // reads c and becomes the owner in place of caller 1.
        if (s.acts) S().sReadNewKey = -1;
        ++n;
    }
    EXPECT_EQ(S().sKeyOwner, 3);

    // A new window reads a fresh key even if the old one was never used up.
    Key("d");
    Key("e");
    // Caller 3 still owns the "no key" result, so caller 1 is given that although d is already
    // waiting. Only the poll by caller 3 fetches d.
    EXPECT_EQ(Poll(1).code, 0);
    EXPECT_EQ(Poll(3).code, 'd');
    WindowSpec w;
    w.rows = 5;
    w.cols = 20;
    OpenWindow(w, "");
    // Without the new window, caller 2 would be offered d again, since its owner, caller 3, has
    // not polled a second time.
    EXPECT_EQ(Poll(2).code, 'e');
}

// TakeKey polls under a caller number of its own, here 1000 + 13. It returns -1 and marks the key
// as used when the code matches; otherwise it returns 0 and leaves the key for others.
TEST_F(EventsTest, ExtendedKeysAndTakeKey) {
    Key("Esc");
    Key("Down");
    Key("Enter");
    EXPECT_EQ(TakeKey(13), 0);   // reads Esc as caller 1013
    EXPECT_EQ(S().sKeyOwner, 1013);
    EXPECT_EQ(S().sReadNewKey, 0);
    EXPECT_EQ(TakeKey(27), -1);  // the same key, taken
    EXPECT_EQ(S().sReadNewKey, -1);
    Event e = Poll(4);
    // An extended key arrives as a zero byte and a second byte, with code 256 plus that byte: P is
    // 80, so Down is 336. The length 2 is needed below because the leading zero would otherwise
    // end the string.
    EXPECT_EQ(e.code, 336);
    EXPECT_EQ(e.text, std::string("\0P", 2));
    EXPECT_EQ(TakeKey(13), 0);   // Down still current for the others
    // Caller 4 owns Down, so TakeKey would go on seeing it. Marking it as used lets the next call
    // read Enter.
    S().sReadNewKey = -1;
    EXPECT_EQ(TakeKey(13), -1);
}

// A new press is tested against the area of each control that reacts to the mouse, which for a
// list box is smaller than its rectangle. The box at columns 30 to 50 counts only its text columns
// 32 to 48 and, when it has one, the scroll bar in column 50. A press that hits nothing sets both
// sPressOutside and sMouseCaptured.
TEST_F(EventsTest, PressesOutsideEveryControlAreCaptured) {
    Layout({Ctl(cCtlButton, 3, 10, 3, 20), Ctl(cCtlListBox, 5, 30, 15, 50), Ctl(cCtlListBoxSearch, 5, 55, 15, 70)});
    // Set by hand because no real list box runs here to do it. Control 3 keeps no scroll bar, so
    // its last column does not count as a hit.
    S().sControl[2][2].scrollBar = -1;
    struct Case { int16_t row, col; bool hit; };
    const Case cases[] = {
        {3, 10, true},  {3, 20, true},  {3, 21, false}, {4, 15, false}, {2, 15, false},
        {5, 40, false},  {15, 40, false},   // list box frame rows
        {10, 30, false}, {10, 31, false},   // frame and the blank column
        {10, 32, true},  {10, 48, true},  {10, 49, false}, {10, 50, true},   // text, blank, scroll bar
        {6, 57, true},   {14, 68, true},  {10, 69, false}, {10, 70, false},  // no scroll bar
    };
    for (const Case& c : cases) {
        Mouse(c.row, c.col, true);
        Event e = Poll(1);
        EXPECT_EQ(e.row, c.row);
        EXPECT_EQ(e.col, c.col);
        EXPECT_EQ(e.down, -1);
        EXPECT_EQ(S().sPressOutside, c.hit ? 0 : -1) << c.row << "," << c.col;
        EXPECT_EQ(S().sMouseCaptured, c.hit ? 0 : -1) << c.row << "," << c.col;
        // Set for hits and misses alike, as it records the button and not the target. The release
        // in each round brings the flags back to 0, so the next case begins with a new press.
        EXPECT_EQ(S().sButtonWasDown, -1);
        Mouse(c.row, c.col, false);
        e = Poll(1);
        EXPECT_EQ(e.down, 0);
        EXPECT_EQ(S().sPressOutside, 0);
        EXPECT_EQ(S().sMouseCaptured, 0);
        EXPECT_EQ(S().sButtonWasDown, 0);
    }
}

// Only the change from up to down is tested against the controls. While the button stays down,
// moving on or off a control changes neither flag.
TEST_F(EventsTest, ACapturedPressStaysCapturedWhileDragged) {
    Layout({Ctl(cCtlButton, 3, 10, 3, 20)});
    Mouse(12, 12, true);   // outside, then onto the button
    Poll(1);
    Mouse(3, 12, true);
    Poll(1);
    // The pointer is on the button by now, but the press began at 12,12, so it still belongs to
    // nobody.
    EXPECT_EQ(S().sMouseCaptured, -1);
    EXPECT_EQ(S().sPressOutside, -1);
    Mouse(3, 12, false);
    Poll(1);
    EXPECT_EQ(S().sMouseCaptured, 0);

    // A press taken by a control stays its own: release leaves the capture to it.
    Mouse(3, 12, true);
    Poll(1);
    S().sMouseCaptured = -1;   // as the button does when it takes the press
    Mouse(20, 40, true);
    Poll(1);
    EXPECT_EQ(S().sPressOutside, 0);
    Mouse(20, 40, false);
    Poll(1);
    // PollEvent drops only a capture it made itself, which sPressOutside records. A control that
    // took the press must clear sMouseCaptured itself when it sees the release.
    EXPECT_EQ(S().sMouseCaptured, -1);
    EXPECT_EQ(S().sButtonWasDown, 0);
}

// Closing a window leaves its control records in place, so a new window with the same number finds
// them there. Searches must stop at controlCount and not judge by what the table holds.
TEST_F(EventsTest, AWindowWithoutControlsIgnoresWhatEarlierWindowsLeft) {
    WindowSpec w;
    w.rows = 10;
    w.cols = 40;
    OpenWindow(w, "");
    Layout({Ctl(cCtlButton, 10, 30, 10, 40), Ctl(cCtlButton, 12, 30, 12, 40)});
    CloseWindow();
    OpenWindow(w, "");   // window 3 again, with no controls yet
    // Makes sure the old record is really still there; otherwise the checks below would pass
    // without proving anything.
    ASSERT_EQ(S().sControl[3][1].type, cCtlButton);
    // This point lies on the old button at row 10, columns 30 to 40, yet must count as outside
    // every control.
    Mouse(10, 35, true);
    Poll(1);
    EXPECT_EQ(S().sPressOutside, -1);
    // Tab and Down take different searches, by number and by position, and neither may pick up an
    // old record.
    SetActiveControl(0, 1);
    SetActiveControl(0, 4);
    EXPECT_EQ(ActiveControl(), 0);
    EXPECT_EQ(ActiveControlType(), 0);
}

TEST_F(EventsTest, F4IsAnOrdinaryKeyWithoutOutput) {
    Key("F4");
    Event e = Poll(1);
    EXPECT_EQ(e.code, 318);
    EXPECT_EQ(platform::VisiblePage(), 2);
    EXPECT_EQ(S().sShowingOutput, 0);
}

// With output on page 0, F4 switches to that page and the polls that follow swallow input until F4
// or Esc arrives. The queue is F4, x, Enter, the closing key, y: the first poll takes F4, callers
// 2 and 3 use up x and Enter, and the last one drops the closing key and delivers y.
TEST_F(EventsTest, F4ShowsTheOutputScreenUntilF4OrEsc) {
    PrintOutput("program output");
    for (const char* closing : {"F4", "Esc"}) {
        SCOPED_TRACE(closing);
        for (const char* k : {"F4", "x", "Enter"}) Key(k);
        Key(closing);
        Key("y");
        // Makes the first poll read F4 from the queue in either round, whatever key and owner the
        // polls before it left.
        S().sReadNewKey = -1;

        Event e;
        // Marker values that no input here produces, so a field still holding them was not written
        // by PollEvent.
        auto clear = [&] {
            e.text = "keep";
            e.code = 77;
            e.row = e.col = e.down = 55;
        };
        auto poll = [&](int16_t caller) {
            PollEvent(e.text, e.code, e.row, e.col, e.down, e.spare, caller);
        };
        clear();
        Mouse(7, 9, false);
        poll(1);   // F4: the output screen comes up; the mouse is read, the key is not given
        EXPECT_EQ(platform::VisiblePage(), 0);
        EXPECT_EQ(platform::ActivePage(), 0);
        EXPECT_EQ(S().sShowingOutput, -1);
        EXPECT_EQ(S().sKeyCode, 318);
        EXPECT_EQ(e.text, "keep");
        EXPECT_EQ(e.code, 77);
        EXPECT_EQ(e.row, 7);
        EXPECT_EQ(e.col, 9);

        Mouse(3, 3, true);   // keys and buttons are ignored meanwhile
        clear();
        poll(2);
        poll(3);
        EXPECT_EQ(e.text, "keep");
        EXPECT_EQ(e.code, 77);
        EXPECT_EQ(e.row, 55);
        EXPECT_EQ(e.down, 55);
        // The press made over the output screen is not recorded, so it cannot later pass for a
        // button held down in the dialog.
        EXPECT_EQ(S().sButtonWasDown, 0);
        EXPECT_EQ(platform::VisiblePage(), 0);

        Mouse(3, 3, false);
        poll(1);   // the closing key goes back to the dialog and is dropped
        EXPECT_EQ(platform::VisiblePage(), 2);
        EXPECT_EQ(platform::ActivePage(), 2);
        EXPECT_EQ(S().sShowingOutput, 0);
        EXPECT_EQ(e.code, 'y');
        EXPECT_EQ(e.down, 0);
        EXPECT_EQ(Chars(0, 1, 1, 14), "program output");
        // Caller 1 owns y, so polling again asks for a new key and finds the queue empty.
        poll(1);
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(EventsTest, PrintCaptionMarksTheHotLetter) {
    SetColor(1, 1);
    // The hot letter is given as a screen column, not as an index into the text: column 12 in a
    // caption starting at 10 is the third letter. Its attribute is 74 and that of the others 70.
    PrintCaption(5, 10, cBlack, 7, 4, 12, "Hello");
    EXPECT_EQ(Chars(2, 5, 10, 5), "Hello");
    EXPECT_EQ(Attrs(2, 5, 10, 5), "7070747070");
    EXPECT_FALSE(M().video.cursorVisible);
    // The colour left behind is that of the plain caption, not of the hot letter and not the one
    // set before the call.
    EXPECT_EQ(platform::TextAttribute(), 0x70);

    // Hot column 0 marks no letter, so colour 14 does not appear.
    PrintCaption(6, 10, 15, 1, 14, 0, "Plain");
    EXPECT_EQ(Attrs(2, 6, 10, 5), "1F1F1F1F1F");

    // The bottom row has no row below it; the caption is still drawn.
    EXPECT_EQ(Run([] { PrintCaption(25, 70, 15, 4, 14, 71, "Last"); }), -1);
    EXPECT_EQ(Chars(2, 25, 70, 4), "Last");
    EXPECT_EQ(Attrs(2, 25, 70, 2), "4F4E");
}

TEST_F(EventsTest, PrintCaptionHidesTheMouseOverItsTwoRows) {
    // The caption covers row 5, columns 10 to 14, and the row below counts as well. Over that area
    // the counter goes from -1 to -2 and back to -1; elsewhere only the show counts, giving 0. The
    // cases at 5,15, 4,10 and 7,12 lie just past the right, upper and lower edges.
    struct Case { int16_t row, col; int counterAfter; };
    // Starting hidden once: a hide over the caption or the row below keeps
    // it hidden after the show; elsewhere the show alone brings it back.
    const Case cases[] = {{5, 10, -1}, {5, 14, -1}, {6, 12, -1}, {7, 12, 0}, {5, 15, 0}, {4, 10, 0}};
    for (const Case& c : cases) {
        // Reset in each round because the call before may have left the counter at 0.
        M().mouse.showCounter = -1;
        Mouse(c.row, c.col, false);
        PrintCaption(5, 10, cBlack, 7, 4, 0, "Hello");
        EXPECT_EQ(M().mouse.showCounter, c.counterAfter) << c.row << "," << c.col;
    }
}

}  // namespace
