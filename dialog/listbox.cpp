// The list box: a framed, scrollable list of items with a selection, keys,
// first-letter search, a scroll bar in the right frame column (arrows,
// track paging, thumb and thumb drag, auto-repeat) and a double click that
// pushes Enter for the default button.
#include <cmath>
#include <cstdint>
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "general/keyboard.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

constexpr char cProc[] = "CpListBox";
// Seconds a press on an arrow or the track must last before it starts to repeat.
constexpr float cRepeatDelay = 0.5f;
// Seconds allowed between the release of the first click and the second press.
constexpr float cDoubleClickTime = 0.2f;

[[noreturn]] void Fail(const char* condition) { general::FailAssertion("DIALOG", cProc, condition); }

// Round to the nearest integer, halves to even, as an integer assignment does.
int16_t RoundEven(double v) { return static_cast<int16_t>(std::nearbyint(v)); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void PutText(int16_t row, int16_t col, const std::string& text) {
    platform::Locate(row, col);
    platform::PrintText(text);
}

// What every call works with: the item count and the derived limits.
struct Frame {
    int16_t itemCount = 0;
    // The top item that puts the last item on the last text row: 20 items in 8 text rows give 20 -
    // 8 + 1 = 13. It drops below 1 when the list is shorter than the page, so code that scrolls
    // must guard against that.
    int16_t maxTop = 0;
    int16_t lastRow = 0;
    int16_t lastCol = 0;
    // Needs more than 6 rows, which leaves a track of at least 3 rows and keeps the divisor
    // pageRows - 3 in the thumb formulas above zero.
    bool thumbUsed = false;
};

// Repaints the item rows and the track from topItem and selectedItem. It changes neither, so
// callers must settle both first; the thumb row is worked out here.
void DrawItems(ListBox& lst, const general::TextList& list, const Frame& f) {
    auto& in = lst.internal;
    if (lst.ownerDrawnCount == 0) {
        HideCursor();
        for (int16_t i = 1; i <= in.pageRows; ++i) {
            int16_t item = static_cast<int16_t>(in.topItem + i - 1);
            if (item == lst.selectedItem && lst.hideSelection == 0)
                SetColor(7, cBlack);
            else
                SetWindowColors();
            int16_t row = static_cast<int16_t>(lst.row + i);
            mouse::HideMouseCursorIf(row, in.textLeft, 1, in.textWidth);
            if (item <= f.itemCount) {
                // The text is cut to the field and then filled with blanks, so nothing of a longer
                // item drawn there before remains.
                std::string text = list(item).substr(0, static_cast<size_t>(in.textWidth));
                PutText(row, in.textLeft, text);
                if (text.size() < static_cast<size_t>(in.textWidth))
                    platform::PrintText(std::string(static_cast<size_t>(in.textWidth) - text.size(), ' '));
            } else {
                PutText(row, in.textLeft, std::string(static_cast<size_t>(in.textWidth), ' '));
            }
            mouse::ShowMouseCursor();
        }
    }
    SetWindowColors();
    if (in.scrollBar != 0) {
        // During a drag the thumb follows the mouse. Working its row out from topItem here would
        // make it jump away from the pointer.
        if (f.thumbUsed && in.dragging == 0) {
            if (in.topItem == 1) {
                in.thumbRow = static_cast<int16_t>(in.textTop + 1);
            } else {
                // Spreads the top items over the track. With textTop 3, pageRows 8 and maxTop 13,
                // top item 7 gives 5 * 7 / 13 + 4 = 6.69, so row 7; top item 13 gives row 9, the
                // last track row.
                double at = static_cast<double>(in.pageRows - 3) * in.topItem / f.maxTop + in.textTop + 1.0;
                in.thumbRow = RoundEven(at);
                // The ends of the track mean the ends of the list.
                if (in.thumbRow == in.textTop + 1 && in.topItem > 1) ++in.thumbRow;
                // With maxTop 100 in that same box, top item 2 rounds to row 4 and is pushed to 5,
                // while top item 99 rounds to row 9 and is pulled back to 8.
                if (in.thumbRow == in.textBottom - 1 && in.topItem < f.maxTop) --in.thumbRow;
            }
        }
        mouse::HideMouseCursorIf(static_cast<int16_t>(in.textTop + 1), f.lastCol,
                                 static_cast<int16_t>(in.pageRows - 2), 1);
        for (int16_t r = static_cast<int16_t>(in.textTop + 1); r <= in.textBottom - 1; ++r) {
            bool thumb = f.thumbUsed && r == in.thumbRow;
            PutText(r, f.lastCol, std::string(1, static_cast<char>(thumb ? 219 : 176)));
        }
    }
    mouse::ShowMouseCursor();
}

// The arrows share the first and last text rows with the items. DrawItems paints only the track
// between them, so they need drawing again when the bar appears.
void DrawArrows(const ListBox& lst, const Frame& f) {
    const auto& in = lst.internal;
    mouse::HideMouseCursorIf(in.textTop, f.lastCol, 1, 1);
    PutText(in.textTop, f.lastCol, std::string(1, static_cast<char>(24)));
    mouse::ShowMouseCursor();
    mouse::HideMouseCursorIf(in.textBottom, f.lastCol, 1, 1);
    PutText(in.textBottom, f.lastCol, std::string(1, static_cast<char>(25)));
    mouse::ShowMouseCursor();
}

// Moves the selection inside the view first and scrolls only from the top row. On item 1 nothing
// changes and nothing is redrawn.
void LineUp(ListBox& lst, const general::TextList& list, const Frame& f) {
    auto& in = lst.internal;
    if (lst.selectedItem == 0) {
        lst.selectedItem = 1;
    } else if (lst.selectedItem > in.topItem) {
        --lst.selectedItem;
    } else if (in.topItem > 1) {
        --in.topItem;
        --lst.selectedItem;
    } else {
        return;
    }
    DrawItems(lst, list, f);
}

void LineDown(ListBox& lst, const general::TextList& list, const Frame& f) {
    auto& in = lst.internal;
    // With top item 1 and 8 text rows, item 8 is the last in view: the next step fails this test
    // and scrolls to top item 2 with item 9 selected.
    if (lst.selectedItem < in.topItem + in.pageRows - 1 && lst.selectedItem < f.itemCount) {
        ++lst.selectedItem;
    } else if (in.topItem < f.maxTop) {
        ++in.topItem;
        ++lst.selectedItem;
    } else {
        return;
    }
    DrawItems(lst, list, f);
}

void PageUp(ListBox& lst, const general::TextList& list, const Frame& f) {
    auto& in = lst.internal;
    if (in.topItem > 1 || lst.selectedItem > 1) {
        // Pages overlap by one row: from top item 13 with 8 rows the new top is 6, and item 13
        // moves to the last row. The result is held at 1 near the start.
        int16_t top = static_cast<int16_t>(in.topItem - in.pageRows + 1);
        in.topItem = top < 1 ? int16_t{1} : top;
        lst.selectedItem = in.topItem;
        DrawItems(lst, list, f);
    }
}

void PageDown(ListBox& lst, const general::TextList& list, const Frame& f) {
    auto& in = lst.internal;
    // Only a list longer than the page can scroll. From top item 1 with 8 rows the view moves to 8
    // and selects 15; near the end maxTop stops it with the last item selected. A shorter list
    // just selects its last item.
    if (in.pageRows < f.itemCount) {
        if (in.topItem < f.maxTop || lst.selectedItem < f.itemCount) {
            int16_t top = static_cast<int16_t>(in.topItem + in.pageRows - 1);
            in.topItem = top > f.maxTop ? f.maxTop : top;
            lst.selectedItem = static_cast<int16_t>(in.topItem + in.pageRows - 1);
            DrawItems(lst, list, f);
        }
    } else if (lst.selectedItem != f.itemCount) {
        lst.selectedItem = f.itemCount;
        DrawItems(lst, list, f);
    }
}

// One step of a scroll-bar press on row `mouseRow`: an arrow moves a line,
// the track above or below the thumb a page. False on the thumb, on a track
// without thumb and off the bar's rows.
bool ScrollBarStep(ListBox& lst, const general::TextList& list, const Frame& f, int16_t mouseRow) {
    const auto& in = lst.internal;
    // An arrow reports success even at the end of the list, so the press still counts as taken and
    // goes on being held.
    if (mouseRow == in.textTop)
        LineUp(lst, list, f);
    else if (mouseRow == in.textBottom)
        LineDown(lst, list, f);
    else if (f.thumbUsed && mouseRow > in.textTop && mouseRow < in.thumbRow)
        PageUp(lst, list, f);
    else if (f.thumbUsed && mouseRow > in.thumbRow && mouseRow < in.textBottom)
        PageDown(lst, list, f);
    else
        return false;
    return true;
}

// Selects item `item` and scrolls it into view.
void SelectIntoView(ListBox& lst, int16_t item) {
    auto& in = lst.internal;
    lst.selectedItem = item;
    // Scrolls no further than needed. With 8 text rows and top item 1, item 12 makes the top 5,
    // which puts 12 on the last row; an item already in view leaves the top alone.
    if (in.topItem > item) in.topItem = item;
    if (in.topItem + in.pageRows <= item) in.topItem = static_cast<int16_t>(item - in.pageRows + 1);
}

// First-letter search from the item after the selection, wrapping; the
// selected item is tested last. True when an item matched.
bool LetterSearch(ListBox& lst, const general::TextList& list, const Frame& f, const std::string& keyText) {
    if (keyText.size() != 1) return false;
    char wanted = UpperAscii(keyText[0]);
    int16_t item = lst.selectedItem;
    // Running exactly itemCount times ends the search when nothing matches and makes an empty list
    // return false at once.
    for (int16_t n = 0; n < f.itemCount; ++n) {
        item = item >= f.itemCount ? int16_t{1} : static_cast<int16_t>(item + 1);
        const std::string& text = list(item);
        if (!text.empty() && UpperAscii(text[0]) == wanted) {
            SelectIntoView(lst, item);
            DrawItems(lst, list, f);
            return true;
        }
    }
    return false;
}

// Runs on each pass while the left button is down, not just on the press. in.mouseDown and
// in.dragging tell a held press from a new one, so repeat and drag are handled before the capture
// test.
void MouseButtonDown(ListBox& lst, const general::TextList& list, const Frame& f, int16_t mouseRow,
                     int16_t mouseCol) {
    auto& in = lst.internal;
    DialogModuleState& d = Dialog();

    // A held arrow or track press repeats once per clock tick after its delay.
    if (mouseCol == f.lastCol && in.scrollBar != 0 && in.mouseDown != 0 && in.dragging == 0) {
        float now = platform::Timer();
        // Once a step is made, repeatTime holds the present time, so the next step waits until the
        // clock moves on. Track paging stops by itself when the thumb reaches the mouse row, where
        // ScrollBarStep returns false.
        if (now > in.repeatTime && ScrollBarStep(lst, list, f, mouseRow)) in.repeatTime = now;
    }

    // Thumb drag: the mouse row alone drives the view.
    if (in.dragging != 0) {
        if (mouseRow <= in.textTop) {
            // Redraws only if something differs, because this branch runs on each pass while the
            // mouse stays above the track.
            if (in.topItem != 1 || lst.selectedItem != 1 || in.thumbRow != in.textTop + 1) {
                in.topItem = 1;
                lst.selectedItem = 1;
                in.thumbRow = static_cast<int16_t>(in.textTop + 1);
                DrawItems(lst, list, f);
            }
        } else if (mouseRow <= in.textBottom - 1) {
            if (mouseRow != in.thumbRow) {
                in.thumbRow = mouseRow;
                if (in.thumbRow == in.textTop + 1) {
                    in.topItem = 1;
                } else {
                    // Turns the track row back into a top item. With textTop 3, pageRows 8 and
                    // maxTop 13, row 7 gives 3 * 13 / 5 = 7.8, so top item 8. The product is kept
                    // in 32 bits because a long list would overflow 16.
                    int32_t scaled = static_cast<int32_t>(in.thumbRow - in.textTop - 1) * f.maxTop;
                    int16_t top = RoundEven(static_cast<double>(scaled) / (in.pageRows - 3));
                    in.topItem = top < 1 ? int16_t{1} : top;
                }
                // The selection is pulled to the nearest edge of the new view, since the cursor
                // row and the line moves rely on it being visible.
                if (lst.selectedItem < in.topItem)
                    lst.selectedItem = in.topItem;
                else if (lst.selectedItem > in.topItem + in.pageRows - 1)
                    lst.selectedItem = static_cast<int16_t>(in.topItem + in.pageRows - 1);
                DrawItems(lst, list, f);
            }
        } else {
            // At least 1: the application may have cut the list below one
            // page while the thumb is held.
            int16_t lastTop = f.maxTop < 1 ? int16_t{1} : f.maxTop;
            if (in.topItem != lastTop || lst.selectedItem != f.itemCount || in.thumbRow != in.textBottom - 1) {
                in.topItem = lastTop;
                lst.selectedItem = f.itemCount;
                in.thumbRow = static_cast<int16_t>(in.textBottom - 1);
                DrawItems(lst, list, f);
            }
        }
    }

    // A captured press already has an owner: another control, this box on an earlier pass, or no
    // control at all. Without this return a held button would select or step again on each pass.
    if (d.sMouseCaptured != 0) return;
    bool onText = mouseRow >= in.textTop && mouseRow <= in.textBottom && mouseCol >= in.textLeft &&
                  mouseCol <= in.textRight;
    bool onBar = mouseCol == f.lastCol && mouseRow >= in.textTop && mouseRow <= in.textBottom && in.scrollBar != 0;
    if (onText && in.mouseDown == 0) {
        SetActiveControl(in.index, 0);
        // With top item 5 on row 3, a press on row 6 is item 8. A press below the last item keeps
        // the selection but still takes the focus and counts as a click.
        int16_t item = static_cast<int16_t>(in.topItem + mouseRow - in.textTop);
        if (item <= f.itemCount) lst.selectedItem = item;
        in.mouseDown = -1;
        if (in.dragging == 0) in.itemClicked = -1;
        d.sMouseCaptured = -1;
        DrawItems(lst, list, f);
        // clickItem and the deadline were stored at the previous release, so both presses must
        // select the same item.
        if (lst.dblClickEnter != 0 && lst.selectedItem == in.clickItem && platform::Timer() < in.clickDeadline) {
            int16_t failed = 0;
            general::StuffKey(0x1C, 13, failed);
        }
    } else if (!onText && onBar) {
        // The scroll bar works without taking the focus.
        d.sMouseCaptured = -1;
        if (in.mouseDown == 0 && in.dragging == 0) {
            // The first step happens at once; only the following ones wait for the repeat delay.
            if (ScrollBarStep(lst, list, f, mouseRow)) {
                in.mouseDown = -1;
                in.repeatTime = platform::Timer() + cRepeatDelay;
            } else if (f.thumbUsed && mouseRow == in.thumbRow) {
                // From here until release the drag branch follows the mouse row even when the
                // pointer leaves the bar's column.
                in.dragging = -1;
                in.mouseDown = -1;
            }
        }
    }
}

// Called only while the box has the focus. A key that is not marked used stays on offer to the
// window's other controls.
void Keys(ListBox& lst, const general::TextList& list, const Frame& f, const std::string& keyText,
          int16_t keyCode) {
    auto& in = lst.internal;
    DialogModuleState& d = Dialog();
    auto used = [&] { d.sReadNewKey = -1; };
    switch (keyCode) {
        case 9:
        case 271:
            SetActiveControl(in.index, keyCode == 9 ? int16_t{1} : int16_t{2});
            used();
            DrawItems(lst, list, f);
            return;
        case 327:
            // With the first item already on top and selected, the key is not marked used. The
            // line and page keys are used up even when nothing moves.
            if (in.topItem > 1 || lst.selectedItem > 1) {
                in.topItem = 1;
                lst.selectedItem = 1;
                used();
                DrawItems(lst, list, f);
            }
            return;
        case 335:
            if (f.maxTop > in.topItem || lst.selectedItem < f.itemCount) {
                // When the list is shorter than the page, maxTop can be zero or negative and must
                // not become the top item.
                if (in.pageRows < f.itemCount) in.topItem = f.maxTop;
                lst.selectedItem = f.itemCount;
                used();
                DrawItems(lst, list, f);
            }
            return;
        case 338:
            d.sOverwriteMode = d.sOverwriteMode == 0 ? int16_t{-1} : int16_t{0};
            used();
            return;
        case 328: LineUp(lst, list, f); used(); return;
        case 336: LineDown(lst, list, f); used(); return;
        // Left and right move the focus between controls by screen position; up and down belong to
        // the list itself.
        case 331: SetActiveControl(in.index, 5); used(); return;
        case 333: SetActiveControl(in.index, 6); used(); return;
        case 329: PageUp(lst, list, f); used(); return;
        case 337: PageDown(lst, list, f); used(); return;
        default: break;
    }
    // An owner-drawn list is left out because its items are not taken from `list`, so there is no
    // text to search.
    if (keyCode >= 32 && keyCode <= 255 && lst.ownerDrawnCount == 0 && lst.letterSearch != 0) {
        if (LetterSearch(lst, list, f, keyText)) used();
    }
}

}  // namespace

// Each call works out the limits, takes in changes made by the caller, polls one event, acts on
// mouse and then keys, and places the cursor. The caller repeats it once per pass.
void CpListBox(ListBox& lst, const general::TextList& list) {
    auto& in = lst.internal;
    DialogModuleState& d = Dialog();

    Frame f;
    if (lst.ownerDrawnCount != 0) {
        f.itemCount = lst.ownerDrawnCount;
    } else {
        if (list.LBound() != 1) Fail("LBOUND(list$) <> 1");
        f.itemCount = static_cast<int16_t>(list.UBound());
    }
    // The frame takes two rows, so a box of 10 rows needs the bar from 9 items on.
    in.scrollBar = lst.rows - 2 < f.itemCount ? int16_t{-1} : int16_t{0};
    f.thumbUsed = in.scrollBar != 0 && lst.rows > 6;
    f.lastRow = static_cast<int16_t>(lst.row + lst.rows - 1);
    f.lastCol = static_cast<int16_t>(lst.col + lst.cols - 1);
    f.maxTop = static_cast<int16_t>(f.itemCount - (lst.rows - 2) + 1);
    // Must be current before PollEvent, whose hit test reads it to decide whether a press on the
    // bar's column belongs to this control.
    if (in.index != 0) CurrentEntry(in.index).scrollBar = in.scrollBar;
    int16_t type = lst.ownerDrawnCount == 0 && lst.letterSearch != 0 ? cCtlListBoxSearch : cCtlListBox;

    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        // The smallest box still has two text rows, and the least width of 6 leaves two text
        // columns.
        if (lst.rows < 4) Fail("lst.rows < 4");
        if (lst.cols < 6) Fail("lst.cols < 6");
        if (lst.row < 1) Fail("lst.row < 1");
        // Worked out wider than 16 bits, so a huge size cannot wrap into range.
        if (lst.row + lst.rows - 1 > 25) Fail("lastRow > 25");
        if (lst.col < 1) Fail("lst.col < 1");
        if (lst.col + lst.cols - 1 > 80) Fail("lastCol > 80");

        ControlEntry entry;
        entry.type = type;
        entry.row = lst.row;
        entry.col = lst.col;
        entry.lastRow = f.lastRow;
        entry.lastCol = f.lastCol;
        entry.scrollBar = in.scrollBar;
        in.index = RegisterControl(entry, true);

        in.shownCount = f.itemCount;
        if (in.topItem == 0) in.topItem = 1;
        in.textTop = static_cast<int16_t>(lst.row + 1);
        in.textBottom = static_cast<int16_t>(lst.row + lst.rows - 2);
        in.textLeft = static_cast<int16_t>(lst.col + 2);
        in.textRight = static_cast<int16_t>(lst.col + lst.cols - 3);
        in.pageRows = static_cast<int16_t>(lst.rows - 2);
        in.textWidth = static_cast<int16_t>(lst.cols - 4);
        if (in.scrollBar != 0) in.thumbRow = static_cast<int16_t>(in.textTop + 1);

        PrintFrame(lst.row, lst.col, lst.rows, lst.cols, 1, 0, "");
        SetWindowColors();
        if (in.scrollBar != 0) DrawArrows(lst, f);
        DrawItems(lst, list, f);
        mouse::ShowMouseCursor();
        in.itemClicked = 0;
        // shownItem is not set here. After a fresh start it is 0, so the next call sees a preset
        // selection as changed, checks its range and scrolls it into view.
        return;
    }

    // Written on each later call because the caller may switch letterSearch or ownerDrawnCount
    // while the window is open.
    CurrentEntry(in.index).type = type;

    if (lst.selectedItem != in.shownItem) {
        // Reached only when the caller changed the selection. One left past the end merely because
        // the list shrank still equals shownItem and is corrected below instead.
        if (lst.selectedItem > f.itemCount) Fail("lst.selectedItem > itemCount");
        if (lst.selectedItem < 1) Fail("lst.selectedItem < 1");
        SelectIntoView(lst, lst.selectedItem);
        DrawItems(lst, list, f);
    }

    if (in.shownCount != f.itemCount || lst.refresh != 0) {
        // The selection is always in view, so a selection past the new end
        // means the last page runs past it too.
        if (in.topItem + in.pageRows - 1 > f.itemCount) {
            // If 20 items with top item 13 shrink to 10 in 8 text rows, maxTop is 3: the view
            // moves to 3 and a selection of 20 becomes 10. With 5 items maxTop is -2, so the top
            // is held at 1.
            in.topItem = f.maxTop < 1 ? int16_t{1} : f.maxTop;
            if (lst.selectedItem > f.itemCount) lst.selectedItem = f.itemCount;
        }
        in.shownCount = f.itemCount;
        SetWindowColors();
        HideCursor();
        if (in.scrollBar != 0) {
            DrawArrows(lst, f);
        } else {
            // The bar is no longer needed, so the frame's right side is drawn over the old arrows
            // and track.
            for (int16_t r = static_cast<int16_t>(lst.row + 1); r <= f.lastRow - 1; ++r) {
                mouse::HideMouseCursorIf(r, f.lastCol, 1, 1);
                PutText(r, f.lastCol, std::string(1, static_cast<char>(179)));
                mouse::ShowMouseCursor();
            }
        }
        DrawItems(lst, list, f);
        lst.refresh = 0;
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);

    if (mouseDown != 0) {
        MouseButtonDown(lst, list, f, mouseRow, mouseCol);
    } else {
        if (lst.dblClickEnter != 0 && in.mouseDown != 0) {
            // mouseDown is still set from the press, so this runs once, on the first pass after
            // the release of a press that began in this box.
            in.clickItem = lst.selectedItem;
            in.clickDeadline = platform::Timer() + cDoubleClickTime;
        }
        in.mouseDown = 0;
        in.dragging = 0;
        // The release ends the capture and lets the next press find an owner.
        d.sMouseCaptured = 0;
    }

    bool focus = TopWindow().activeControl == in.index;
    if (focus) Keys(lst, list, f, keyText, keyCode);

    // Tested again because Keys may have moved the focus; the cursor must not be placed for a
    // control that has just lost it.
    if (TopWindow().activeControl == in.index) {
        int16_t row = lst.selectedItem == 0 ? in.textTop
                                            : static_cast<int16_t>(in.textTop + lst.selectedItem - in.topItem);
        platform::Locate(row, in.textLeft);
        ShowCursor();
    }
    // Stored last, so that moves made by this call are not taken for a change by the caller next
    // time.
    in.shownItem = lst.selectedItem;
}

}  // namespace dialog
