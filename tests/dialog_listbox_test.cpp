// List box: frame, items and selection, keys, first-letter search, the
// scroll bar (arrows, track paging, thumb and its drag), auto-repeat on the
// clock, double click, hideSelection, changes made by the application,
// owner-drawn mode and the checks. Each case drives the polling loop pass by
// pass on a fresh machine whose clock moves only with the program and the
// test, and compares whole screens.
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

void Key(const std::string& name) {
    platform::KeyStroke k;
    ASSERT_TRUE(platform::KeyForName(name, k)) << name;
    ASSERT_TRUE(platform::PushKey(k));
}

void Mouse(int row, int col, bool down) { platform::SetMouse((col - 1) * 8, (row - 1) * 8, down ? 1 : 0); }

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Item %02d", i);
        items.push_back(text);
    }
    return items;
}

// The list box of the information window (row 6, column 11, 14 rows of 60
// columns: text rows 7..18, text columns 13..68, scroll bar in column 70)
// above a "Close" button that is the default and the cancel button.
class ListTest : public testing_support::DialogTest {
protected:
    static constexpr int cRow = 6, cCol = 11, cCols = 60, cLastCol = 70, cTextTop = 7, cTextLeft = 13;

    void SetUp() override {
        DialogTest::SetUp();
        Prepare(Numbered(40));
    }

    void Prepare(const std::vector<std::string>& items, int16_t rows = 14) {
        Start(Config());
        OpenDesktop(7, 1, "");
        WindowSpec w;
        w.rows = 19;
        w.cols = 70;
        w.titleBar = -1;
        OpenWindow(w, "Test");
        base_ = testing_support::CaptureScreen();
        SetItems(items);
        list_ = ListBox{};
        list_.row = cRow;
        list_.col = cCol;
        list_.rows = rows;
        list_.cols = cCols;
        close_ = CommandButton{};
        close_.row = 21;
        close_.col = 35;
        close_.isDefault = -1;
        close_.cancel = -1;
        closePresses_ = 0;
    }

    void SetItems(const std::vector<std::string>& items) {
        texts_ = items;
        items_.Redim(1, static_cast<int32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) items_(static_cast<int32_t>(i + 1)) = items[i];
    }

    void Pass() {
        CpListBox(list_, items_);
        CpCommandButton(close_, "   Close   ");
        if (close_.pressed != 0) ++closePresses_;
    }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) Pass();
    }
    void Press(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Key(key);
            Passes(2);
        }
    }

    // The screen with the list showing `top`, `selected` and the thumb on
    // track row `thumb`.
    Screen Expected(int top, int selected, int thumb) const {
        Screen s = base_;
        testing_support::ListLook l;
        l.row = cRow, l.col = cCol, l.rows = list_.rows, l.cols = cCols;
        l.items = texts_;
        l.topItem = top;
        l.selected = selected;
        l.thumb = thumb;
        l.hideSelection = list_.hideSelection != 0;
        l.ownerDrawn = list_.ownerDrawnCount != 0;
        testing_support::PaintListBox(s, l);
        testing_support::PaintButton(s, 21, 35, "   Close   ", ButtonLook::Focus, 0, 7);
        return s;
    }

    void ExpectView(int top, int selected, int thumb) {
        EXPECT_EQ(list_.internal.topItem, top);
        EXPECT_EQ(list_.selectedItem, selected);
        EXPECT_SCREEN(Expected(top, selected, thumb), testing_support::CaptureScreen());
        EXPECT_EQ(platform::CurrentMachine().mouse.showCounter, 0) << "mouse cursor left hidden";
    }

    Screen base_;
    std::vector<std::string> texts_;
    general::TextList items_;
    ListBox list_;
    CommandButton close_;
    int closePresses_ = 0;
};

TEST_F(ListTest, FortyItemsAtTopMiddleAndEnd) {
    // 12 text rows, so the last top item is 29; the track has 10 rows.
    struct Step {
        const char* key;   // nullptr: the application selects `select`
        int times;
        int select;
        int top, selected, thumb;
    };
    const Step steps[] = {
        {nullptr, 0, 1, 1, 1, 1},      // first item at the top: first track row
        {"Down", 12, 0, 2, 13, 2},     // one row scrolled: second track row
        {nullptr, 0, 26, 15, 26, 6},   // selected below the view: on the last row
        {"End", 1, 0, 29, 40, 10},     // the end: last track row
        {"Up", 12, 0, 28, 28, 9},      // one short of the end: not the last row
        {"PgUp", 1, 0, 17, 17, 6},
        {"Home", 1, 0, 1, 1, 1},
        {"PgDn", 1, 0, 12, 23, 5},
        {"PgDn", 1, 0, 23, 34, 8},
        {"PgDn", 1, 0, 29, 40, 10},
        {"PgDn", 1, 0, 29, 40, 10},    // nothing left to page
        {"Down", 1, 0, 29, 40, 10},
        {"PgUp", 1, 0, 18, 18, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key ? s.key : "select ") + std::to_string(s.key ? s.times : s.select));
        if (s.key) {
            Press(s.key, s.times);
        } else {
            list_.selectedItem = static_cast<int16_t>(s.select);
            Passes(2);
        }
        ExpectView(s.top, s.selected, s.thumb);
        EXPECT_EQ(platform::CursorRow(), cTextTop + s.selected - s.top);
        EXPECT_EQ(platform::CursorCol(), cTextLeft);
    }
    EXPECT_EQ(closePresses_, 0);
}

TEST_F(ListTest, FourItemsInSixRowsHaveNoScrollBar) {
    Prepare(Numbered(4), 6);
    list_.selectedItem = 1;
    Passes(2);
    ExpectView(1, 1, 0);
    EXPECT_EQ(CurrentEntry(1).scrollBar, 0);
    Press("Down", 3);
    ExpectView(1, 4, 0);
    Press("Down");
    ExpectView(1, 4, 0);
    Press("PgUp");
    ExpectView(1, 1, 0);
    Press("PgDn");
    ExpectView(1, 4, 0);
}

TEST_F(ListTest, TenItemsInFiveRowsHaveArrowsAndAPlainTrack) {
    // Text rows 7..9: the up arrow on 7, the one-row track on 8, the down
    // arrow on 9.
    Prepare(Numbered(10), 5);
    list_.selectedItem = 1;
    Passes(2);
    ExpectView(1, 1, 0);
    EXPECT_EQ(CurrentEntry(1).scrollBar, -1);
    auto click = [&](int row) {
        Mouse(row, cLastCol, true);
        Passes(2);
        Mouse(row, cLastCol, false);
        Passes(2);
    };
    click(8);
    ExpectView(1, 1, 0);
    click(9);
    click(9);
    ExpectView(1, 3, 0);
    click(9);
    ExpectView(2, 4, 0);
    click(7);
    ExpectView(2, 3, 0);
}

TEST_F(ListTest, HoldingTheDownArrowStepsAtOnceThenAfterHalfASecondOncePerTick) {
    list_.selectedItem = 1;
    Passes(2);
    AdvanceToNextTick();
    Mouse(18, cLastCol, true);
    Passes(3);
    ExpectView(1, 2, 1);
    // 0.5 s is a little over nine ticks: nothing until the tenth.
    for (int tick = 1; tick <= 9; ++tick) {
        AdvanceToNextTick();
        Passes(3);
        ASSERT_EQ(list_.selectedItem, 2) << "a step after " << tick << " ticks";
    }
    ExpectView(1, 2, 1);
    for (int tick = 10; tick <= 20; ++tick) {
        AdvanceToNextTick();
        Passes(3);
        ASSERT_EQ(list_.selectedItem, 3 + tick - 10) << "one step per tick";
    }
    ExpectView(2, 13, 2);
    Mouse(18, cLastCol, false);
    Passes(2);
    AdvanceToNextTick();
    Passes(3);
    ExpectView(2, 13, 2);
    EXPECT_EQ(TopWindow().activeControl, 1);
}

TEST_F(ListTest, HoldingTheArrowStopsAtTheEnd) {
    Prepare(Numbered(14));
    list_.selectedItem = 1;
    Passes(2);
    AdvanceToNextTick();
    Mouse(18, cLastCol, true);
    Passes(2);
    for (int tick = 1; tick <= 40; ++tick) {
        AdvanceToNextTick();
        Passes(2);
    }
    ExpectView(3, 14, 10);
}

TEST_F(ListTest, HoldingTheTrackPagesUntilTheThumbReachesTheMouse) {
    list_.selectedItem = 1;
    Passes(2);
    AdvanceToNextTick();
    Mouse(15, cLastCol, true);   // track row 8
    Passes(3);
    ExpectView(12, 23, 5);
    for (int tick = 1; tick <= 9; ++tick) {
        AdvanceToNextTick();
        Passes(3);
    }
    ExpectView(12, 23, 5);
    AdvanceToNextTick();
    Passes(3);
    ExpectView(23, 34, 8);
    for (int tick = 1; tick <= 10; ++tick) {
        AdvanceToNextTick();
        Passes(3);
    }
    ExpectView(23, 34, 8);
    Mouse(15, cLastCol, false);
    Passes(2);
}

TEST_F(ListTest, DraggingTheThumb) {
    list_.selectedItem = 1;
    Passes(2);
    Mouse(8, cLastCol, true);
    Passes(2);
    EXPECT_EQ(list_.internal.dragging, -1);
    struct Step {
        int row, col;
        int top, selected, thumb;
    };
    const Step steps[] = {
        {13, 30, 16, 16, 6},   // track row 6: (6 - 1) x 29 / 9 = 16.1; the column does not matter
        {10, 70, 6, 16, 3},    // 2 x 29 / 9 = 6.4: the selection is still in view
        {3, 70, 1, 1, 1},      // above the list: the top
        {24, 40, 29, 40, 10},  // below it: the end
        {9, 70, 3, 14, 2},     // 29 / 9 = 3.2
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.row) + "," + std::to_string(s.col));
        Mouse(s.row, s.col, true);
        Passes(2);
        ExpectView(s.top, s.selected, s.thumb);
    }
    Mouse(9, 70, false);
    Passes(2);
    EXPECT_EQ(list_.internal.dragging, 0);
    ExpectView(3, 14, 2);
    EXPECT_EQ(TopWindow().activeControl, 1);
}

TEST_F(ListTest, ThumbDragGoesOnSafelyWhenTheListShrinksUnderIt) {
    // The thumb is held while the application cuts the list to four items:
    // there is no last page to drag to any more, so the view stays at the
    // first item instead of starting before it.
    const int rows[] = {24, 13, 3};   // below the list, on the track, above it
    for (int row : rows) {
        SCOPED_TRACE(row);
        Prepare(Numbered(40));
        list_.selectedItem = 1;
        Passes(2);
        Mouse(8, cLastCol, true);
        Passes(2);
        ASSERT_EQ(list_.internal.dragging, -1);
        SetItems(Numbered(4));
        Mouse(row, 40, true);
        Passes(2);
        const int selected = row == 24 ? 4 : 1;   // only the drag below the list selects the end
        ExpectView(1, selected, 0);
        Mouse(row, 40, false);
        Passes(2);
        Press("Up");
        EXPECT_EQ(list_.selectedItem, selected == 4 ? 3 : 1);
    }
}

TEST_F(ListTest, ThumbDragRoundsHalvesToEven) {
    // 7 rows: text rows 7..11, track rows 8..10; the middle track row asks
    // for half of the last top item.
    struct Case {
        int items;
        int top;
    };
    const Case cases[] = {{11, 4}, {13, 4}, {15, 6}, {12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Prepare(Numbered(c.items), 7);
        list_.selectedItem = 1;
        Passes(2);
        Mouse(8, cLastCol, true);
        Passes(2);
        Mouse(9, cLastCol, true);
        Passes(2);
        ExpectView(c.top, c.top, 2);
        Mouse(9, cLastCol, false);
        Passes(2);
    }
}

TEST_F(ListTest, DoubleClickPushesEnterOnlyOnTheSameItemInTime) {
    struct Case {
        const char* name;
        int firstRow, secondRow;
        int ticksBetween;
        int closePresses;
    };
    const Case cases[] = {
        {"same item at once", 9, 9, 0, 1},
        {"same item within 0.2 s", 9, 9, 3, 1},
        {"same item too late", 9, 9, 4, 0},
        {"different items", 9, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(Numbered(40));
        list_.dblClickEnter = -1;
        list_.selectedItem = 1;
        Passes(2);
        AdvanceToNextTick();
        Mouse(c.firstRow, 20, true);
        Passes(2);
        Mouse(c.firstRow, 20, false);
        Passes(2);
        for (int t = 0; t < c.ticksBetween; ++t) AdvanceToNextTick();
        Mouse(c.secondRow, 20, true);
        Passes(2);
        Mouse(c.secondRow, 20, false);
        Passes(3);
        EXPECT_EQ(list_.selectedItem, c.secondRow - cTextTop + 1);
        EXPECT_EQ(closePresses_, c.closePresses);
        EXPECT_TRUE(platform::CurrentMachine().keys.empty());
    }
}

TEST_F(ListTest, WithoutDoubleClickEnterTwoClicksPushNothing) {
    list_.selectedItem = 1;
    Passes(2);
    for (int i = 0; i < 2; ++i) {
        Mouse(9, 20, true);
        Passes(2);
        Mouse(9, 20, false);
        Passes(2);
    }
    EXPECT_EQ(closePresses_, 0);
    EXPECT_EQ(list_.selectedItem, 3);
}

TEST_F(ListTest, FirstLetterSearch) {
    std::vector<std::string> items = Numbered(40);
    items[0] = "Bravo";
    items[1] = "alpha";
    items[2] = "Beta";
    items[29] = "zulu";
    struct Step {
        const char* key;
        int top, selected;
    };
    const Step steps[] = {
        {"b", 1, 3},   // the next item beginning with B
        {"b", 1, 1},   // wraps round
        {"A", 1, 2},
        {"a", 1, 2},   // the selected item is tested last
        {"Z", 19, 30}, // scrolled into view on the last row
        {"q", 19, 30}, // no match: nothing
        {"b", 1, 1},
    };
    Prepare(items);
    list_.letterSearch = -1;
    list_.selectedItem = 1;
    Passes(2);
    EXPECT_EQ(CurrentEntry(1).type, cCtlListBoxSearch);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        Press(s.key);
        EXPECT_EQ(list_.selectedItem, s.selected);
        EXPECT_EQ(list_.internal.topItem, s.top);
    }
    int thumb = 1;
    ExpectView(1, 1, thumb);

    // Without letterSearch typed letters do nothing.
    list_.letterSearch = 0;
    Press("b");
    EXPECT_EQ(list_.selectedItem, 1);
    Pass();
    EXPECT_EQ(CurrentEntry(1).type, cCtlListBox);
}

TEST_F(ListTest, APressThatStartsOffTheItemsStartsNothing) {
    struct Case {
        const char* name;
        int row, col;
    };
    const Case cases[] = {
        {"outside the window", 2, 2},
        {"blank part of the window", 20, 8},
        {"top frame line", 6, 30},
        {"left frame column", 9, 11},
        {"blank column left of the text", 9, 12},
        {"blank column right of the text", 9, 69},
        {"bottom frame line", 19, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(Numbered(40));
        list_.selectedItem = 1;
        Passes(2);
        Key("Tab");
        Passes(2);
        ASSERT_EQ(TopWindow().activeControl, 2);
        Mouse(c.row, c.col, true);
        Passes(2);
        Mouse(10, 20, true);   // dragged onto an item, then onto the down arrow
        Passes(2);
        Mouse(18, cLastCol, true);
        Passes(2);
        Mouse(18, cLastCol, false);
        Passes(2);
        EXPECT_EQ(list_.selectedItem, 1);
        EXPECT_EQ(list_.internal.topItem, 1);
        EXPECT_EQ(TopWindow().activeControl, 2) << "the focus moved";
        EXPECT_EQ(closePresses_, 0);
    }
}

TEST_F(ListTest, TheScrollBarWorksWithoutTakingTheFocus) {
    list_.selectedItem = 1;
    Passes(2);
    Key("Tab");
    Passes(2);
    Mouse(18, cLastCol, true);
    Passes(2);
    Mouse(18, cLastCol, false);
    Passes(2);
    EXPECT_EQ(list_.selectedItem, 2);
    EXPECT_EQ(TopWindow().activeControl, 2);
    Mouse(10, 20, true);   // an item does take it
    Passes(2);
    Mouse(10, 20, false);
    Passes(2);
    EXPECT_EQ(TopWindow().activeControl, 1);
    ExpectView(1, 4, 1);
}

TEST_F(ListTest, HideSelectionDrawsRowsAlikeButMovesSelectionAndCursor) {
    list_.hideSelection = -1;
    Passes(2);
    Press("Down");
    ExpectView(1, 1, 1);
    Press("Down", 14);
    ExpectView(4, 15, 2);
    EXPECT_EQ(platform::CursorRow(), cTextTop + 15 - 4);
}

TEST_F(ListTest, ChangesMadeByTheApplication) {
    list_.selectedItem = 1;
    Passes(2);

    // New texts show after refresh, once.
    std::vector<std::string> renamed = Numbered(40);
    renamed[0] = "First";
    renamed[5] = "Sixth";
    SetItems(renamed);
    list_.refresh = -1;
    Pass();
    EXPECT_EQ(list_.refresh, 0);
    ExpectView(1, 1, 1);

    // Shrinking pulls the view back and keeps the selection on the end.
    list_.selectedItem = 30;
    Passes(2);
    ExpectView(19, 30, 7);
    renamed.resize(20);
    SetItems(renamed);
    Passes(2);
    ExpectView(9, 20, 10);

    // Down to four items: the scroll bar goes and the frame comes back.
    renamed.resize(4);
    SetItems(renamed);
    Passes(2);
    ExpectView(1, 4, 0);
    EXPECT_EQ(CurrentEntry(1).scrollBar, 0);

    // And back to forty: the scroll bar returns.
    SetItems(Numbered(40));
    Passes(2);
    ExpectView(1, 4, 1);
    EXPECT_EQ(CurrentEntry(1).scrollBar, -1);
}

TEST_F(ListTest, NewTextsShowOnRefreshOnlyAndAreDrawnOnce) {
    list_.selectedItem = 1;
    Passes(2);
    const Screen before = testing_support::CaptureScreen();
    std::vector<std::string> renamed = Numbered(40);
    renamed[1] = "Second";
    SetItems(renamed);
    Passes(3);
    EXPECT_SCREEN(before, testing_support::CaptureScreen()) << "redrawn without refresh";

    list_.refresh = -1;
    Pass();
    EXPECT_EQ(list_.refresh, 0);
    ExpectView(1, 1, 1);

    // Once: a cell scribbled over on a text row stays so on the next passes.
    platform::CurrentMachine().Cell(2, cTextTop + 1, cTextLeft)[0] = '#';
    Passes(3);
    EXPECT_EQ(platform::CurrentMachine().Cell(2, cTextTop + 1, cTextLeft)[0], '#');
}

TEST_F(ListTest, OwnerDrawnCountDrawsNoItems) {
    list_.ownerDrawnCount = 40;
    list_.letterSearch = -1;
    items_.Redim(0, 0);   // not looked at
    list_.selectedItem = 1;
    Passes(2);
    EXPECT_EQ(CurrentEntry(1).type, cCtlListBox);
    ExpectView(1, 1, 1);
    Press("Down", 12);
    ExpectView(2, 13, 2);
    Press("b");
    EXPECT_EQ(list_.selectedItem, 13);
}

TEST_F(ListTest, FocusKeysAndInsert) {
    struct Case {
        const char* key;
        int16_t active;      // the control with the focus afterwards
        int16_t overwrite;   // sOverwriteMode afterwards
    };
    const Case cases[] = {
        {"Tab", 2, 0},
        {"Shift+Tab", 2, 0},   // wraps to the last control
        {"Right", 2, 0},       // the button lies to the right and below
        {"Left", 1, 0},        // nothing to the left: the focus stays
        {"Ins", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prepare(Numbered(40));
        list_.selectedItem = 5;
        Passes(2);
        Press(c.key);
        EXPECT_EQ(TopWindow().activeControl, c.active);
        EXPECT_EQ(Dialog().sOverwriteMode, c.overwrite);
        EXPECT_EQ(list_.selectedItem, 5);
        EXPECT_EQ(closePresses_, 0);
        if (c.active == 1) {
            EXPECT_EQ(platform::CursorRow(), cTextTop + 4);
            EXPECT_EQ(platform::CurrentMachine().video.cursorStart, c.overwrite != 0 ? 0 : 7);
        }
    }
}

TEST_F(ListTest, ArgumentChecks) {
    struct Case {
        int16_t row, col, rows, cols;
        bool window;
        const char* condition;   // nullptr: accepted
    };
    const Case cases[] = {
        {5, 5, 6, 20, false, "sCurrentWindow < 1"},
        {5, 5, 3, 20, true, "lst.rows < 4"},
        {0, 5, 3, 5, true, "lst.rows < 4"},
        {5, 5, 4, 5, true, "lst.cols < 6"},
        {0, 0, 6, 20, true, "lst.row < 1"},
        {21, 0, 6, 20, true, "lastRow > 25"},
        {20, 0, 6, 20, true, "lst.col < 1"},
        {20, 62, 6, 20, true, "lastCol > 80"},
        {20, 61, 6, 20, true, nullptr},
        // Far past the screen, not wrapped back into it by 16 bits.
        {20000, 5, 20000, 20, true, "lastRow > 25"},
        {5, 20000, 6, 20000, true, "lastCol > 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition ? c.condition : "accepted");
        Start(Config());
        if (c.window) {
            WindowSpec w;
            w.row = 1, w.col = 1, w.rows = 25, w.cols = 80;
            OpenWindow(w, "");
        }
        std::remove("errorlog.bas");
        ListBox lst;
        lst.row = c.row, lst.col = c.col, lst.rows = c.rows, lst.cols = c.cols;
        std::string log = FailureOf([&] { CpListBox(lst, items_); });
        if (c.condition)
            EXPECT_EQ(log, std::string("' DIALOG\r\n' CpListBox\r\n' ") + c.condition + "\r\n");
        else
            EXPECT_EQ(log, "");
    }
}

TEST_F(ListTest, ChecksOnLaterCalls) {
    struct Case {
        const char* condition;
        void (*change)(ListBox&, general::TextList&);
    };
    const Case cases[] = {
        {"LBOUND(list$) <> 1", [](ListBox&, general::TextList& l) { l.Redim(0, 5); }},
        {"lst.selectedItem > itemCount", [](ListBox& b, general::TextList&) { b.selectedItem = 41; }},
        {"lst.selectedItem < 1", [](ListBox& b, general::TextList&) { b.selectedItem = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        Prepare(Numbered(40));
        list_.selectedItem = 3;
        Passes(2);
        std::remove("errorlog.bas");
        c.change(list_, items_);
        std::string log = FailureOf([&] { Pass(); });
        EXPECT_EQ(log, std::string("' DIALOG\r\n' CpListBox\r\n' ") + c.condition + "\r\n");
    }
}

}  // namespace

namespace {

// The same list box and button under the headless console, fed by a script.
ListBox gList;
general::TextList gItems;
CommandButton gClose;
int gClosePresses = 0;

void ListProgram() {
    OpenDesktop(7, 1, "");
    WindowSpec w;
    w.rows = 19;
    w.cols = 70;
    w.titleBar = -1;
    OpenWindow(w, "Test");
    for (;;) {
        CpListBox(gList, gItems);
        CpCommandButton(gClose, "   Close   ");
        if (gClose.pressed != 0) ++gClosePresses;
    }
}

TEST_F(ListTest, ScenarioOnTheConsole) {
    std::vector<std::string> items = Numbered(40);
    items[29] = "zulu";
    Prepare(items);   // the expected screens' base, records and texts
    gList = list_;
    gList.selectedItem = 1;
    gList.dblClickEnter = -1;
    gList.letterSearch = -1;
    gItems = items_;
    gClose = close_;
    gClosePresses = 0;
    const char* const script =
        "snapshot\nattributes\n"
        "key End\nsnapshot\nattributes\n"
        "key Home\nkey PgDn\nsnapshot\nattributes\n"
        "type z\nsnapshot\nattributes\n"
        // two clicks on different items, then a second click on the last one
        "mouse 10 20\npress\nrelease\nmouse 11 20\npress\nrelease\nsnapshot\nattributes\n"
        "press\nrelease\nsnapshot\nattributes\n"
        // a press that began outside every control, released over an item
        "mouse 2 2\npress\nmouse 12 20\nrelease\nsnapshot\nattributes\n"
        // the down arrow held: one step at once, none in the next 0.3 s
        "mouse 18 70\npress\nsnapshot\nattributes\nwait 300\nsnapshot\nattributes\nrelease\n";
    Start(Config());
    std::string out;
    EXPECT_EQ(testing_support::RunScript(script, ListProgram, out), platform::cExitScriptEnded);
    std::vector<Screen> screens = testing_support::ParseSnapshots(out);
    struct View {
        int top, selected, thumb;
    };
    const View views[] = {
        {1, 1, 1}, {29, 40, 10}, {12, 23, 5}, {19, 30, 7}, {19, 23, 7},
        {19, 23, 7}, {19, 23, 7}, {19, 24, 7}, {19, 24, 7},
    };
    ASSERT_EQ(screens.size(), std::size(views));
    for (size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE("screen " + std::to_string(i));
        EXPECT_SCREEN(Expected(views[i].top, views[i].selected, views[i].thumb), screens[i]);
    }
    EXPECT_EQ(gClosePresses, 1) << "only the double click on one item pushed Enter";
}

}  // namespace
