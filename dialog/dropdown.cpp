// The drop-down list box: a one-row selector "[item ]" with an arrow; the
// cursor keys change the selection in place, and the arrow, Alt+Up or
// Alt+Down open the whole list below it in a window of its own, run by a
// list box in a modal loop inside this call.
//
// The item text is padded with blanks to the width of its field, so a short
// item never leaves the tail of a longer one behind and " ]" and the arrow
// always stand where the mouse test expects them.
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "general/bounded_array.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

void Fail(const char* condition) { general::FailAssertion("DIALOG", "CpDropDownListBox", condition); }

// Values of internal.tookPress.
constexpr int16_t cPressTaken = -1;   // this drop-down took the press; on the arrow it opens
constexpr int16_t cPressSpent = 1;    // the press that worked the opened list is still held:
                                      // its release frees the mouse, and it opens nothing

std::string Field(const std::string& item, int16_t width) {
    std::string s = item.substr(0, width > 0 ? static_cast<size_t>(width) : 0);
    if (static_cast<int16_t>(s.size()) < width) s.append(static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

void DrawText(const DropDownListBox& ddl, const general::TextList& list) {
    HideCursor();
    SetWindowColors();
    mouse::HideMouseCursorIf(ddl.row, static_cast<int16_t>(ddl.col + 1), 1, static_cast<int16_t>(ddl.cols - 4));
    platform::Locate(ddl.row, ddl.col + 1);
    platform::PrintText(Field(list(ddl.selectedItem), ddl.internal.textWidth));
    mouse::ShowMouseCursor();
}

// First-letter search as the list box does it: from the item after the
// selection, wrapping, each item tested at most once.
bool SearchLetter(DropDownListBox& ddl, const general::TextList& list, const std::string& keyText) {
    if (keyText.size() != 1) return false;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    char wanted = upper(keyText[0]);
    int32_t itemCount = list.UBound();
    int32_t item = ddl.selectedItem;
    for (int32_t tested = 0; tested < itemCount; ++tested) {
        item = item >= itemCount ? 1 : item + 1;
        const std::string& text = list(item);
        if (!text.empty() && upper(text[0]) == wanted) {
            ddl.selectedItem = static_cast<int16_t>(item);
            return true;
        }
    }
    return false;
}

void OpenList(DropDownListBox& ddl, const general::TextList& list) {
    DialogModuleState& d = Dialog();
    int16_t lastRow = static_cast<int16_t>(ddl.row + ddl.rows - 1);
    int16_t lastCol = static_cast<int16_t>(ddl.col + ddl.cols - 1);

    WindowSpec win;
    win.row = static_cast<int16_t>(ddl.row + 1);
    win.col = ddl.col;
    win.rows = static_cast<int16_t>(ddl.rows - 1);
    win.cols = ddl.cols;
    win.border = 0;
    win.fore = ddl.listFore;
    win.back = ddl.listBack;
    win.noShadow = -1;
    win.noDimming = -1;
    OpenWindow(win, "");

    ListBox& lst = ddl.internal.list;
    lst.row = static_cast<int16_t>(ddl.row + 1);
    lst.col = ddl.col;
    lst.rows = static_cast<int16_t>(ddl.rows - 1);
    lst.cols = ddl.cols;
    lst.selectedItem = ddl.selectedItem;
    lst.letterSearch = ddl.letterSearch;
    lst.refresh = ddl.refresh;
    lst.internal.index = 0;
    lst.internal.topItem = 0;
    lst.internal.shownItem = 0;
    lst.internal.scrollBar = 0;
    // A press or a thumb drag of an earlier opening is over; left set, it
    // would act on the press that opens this one.
    lst.internal.mouseDown = 0;
    lst.internal.dragging = 0;

    // The press that opened the list lies on the closed box's row; it only
    // counts as outside once the button has been let go.
    int16_t insideTop = ddl.row;
    for (;;) {
        CpListBox(lst, list);
        if (TakeKey(13)) {
            ddl.selectedItem = lst.selectedItem;
            break;
        }
        if (TakeKey(27)) break;
        int16_t altUp = TakeKey(408);
        int16_t altDown = TakeKey(416);
        if (altUp || altDown) {
            ddl.selectedItem = lst.selectedItem;
            break;
        }
        if (lst.internal.itemClicked) {
            ddl.selectedItem = lst.selectedItem;
            break;
        }
        int16_t mouseRow = 0, mouseCol = 0, left = 0, right = 0;
        mouse::GetMouseState(mouseRow, mouseCol, left, right);
        if (left == 0) {
            insideTop = static_cast<int16_t>(ddl.row + 1);
        } else if (lst.internal.dragging == 0) {
            int16_t rightEdge = static_cast<int16_t>(lastCol + (lst.internal.scrollBar ? 1 : 0));
            if (mouseRow < insideTop || mouseRow > lastRow || mouseCol < ddl.col || mouseCol > rightEdge) {
                d.sMouseCaptured = -1;   // the press belongs to nobody else
                break;
            }
        }
    }
    CloseWindow();
    DrawText(ddl, list);

    // Whatever press is still held was spent on the list: the closed box
    // frees the mouse when it is let go, and must not open again on it.
    int16_t mouseRow = 0, mouseCol = 0, left = 0, right = 0;
    mouse::GetMouseState(mouseRow, mouseCol, left, right);
    ddl.internal.tookPress = left ? cPressSpent : 0;
}

}  // namespace

void CpDropDownListBox(DropDownListBox& ddl, const general::TextList& list) {
    DialogModuleState& d = Dialog();
    DropDownListBox::Internal& in = ddl.internal;
    if (list.LBound() != 1) Fail("LBOUND(list$) <> 1");
    int16_t itemCount = static_cast<int16_t>(list.UBound());
    // 32 bits, so a huge height or width cannot wrap past the checks
    int32_t lastRow = ddl.row + ddl.rows - 1;
    int32_t lastCol = ddl.col + ddl.cols - 1;
    int16_t type = ddl.letterSearch ? cCtlDropDownSearch : cCtlDropDown;

    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        if (ddl.rows < 5) Fail("ddl.rows < 5");
        if (ddl.cols < 6) Fail("ddl.cols < 6");
        if (ddl.row < 1) Fail("ddl.row < 1");
        if (lastRow > 25) Fail("lastRow > 25");
        if (ddl.col < 1) Fail("ddl.col < 1");
        if (lastCol > 80) Fail("lastCol > 80");
        ControlEntry entry;
        entry.type = type;
        entry.row = entry.lastRow = ddl.row;
        entry.col = ddl.col;
        entry.lastCol = static_cast<int16_t>(lastCol);
        in.index = RegisterControl(entry, true);
        in.textWidth = static_cast<int16_t>(ddl.cols - 4);
        if (ddl.selectedItem == 0) {
            ddl.selectedItem = 1;
            in.shownItem = 1;
        }
        in.arrowCol = static_cast<int16_t>(lastCol);
        SetWindowColors();
        mouse::HideMouseCursorIf(ddl.row, ddl.col, 1, ddl.cols);
        platform::Locate(ddl.row, ddl.col);
        std::string box = "[";
        box += Field(list(1), in.textWidth);
        box += " ]\x19";
        platform::PrintText(box);
        mouse::ShowMouseCursor();
        return;
    }

    CurrentEntry(in.index).type = type;
    if (ddl.selectedItem != in.shownItem || ddl.refresh != 0) {
        if (ddl.selectedItem > itemCount) Fail("ddl.selectedItem > itemCount");
        if (ddl.selectedItem < 1) Fail("ddl.selectedItem < 1");
        DrawText(ddl, list);
        ddl.refresh = 0;
    }
    if (ddl.selectedItem > itemCount) {   // the list got shorter
        ddl.selectedItem = itemCount;
        DrawText(ddl, list);
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);

    bool opened = false;
    if (mouseDown != 0) {
        if (mouseRow == ddl.row && mouseCol >= ddl.col && mouseCol <= in.arrowCol) {
            if (d.sMouseCaptured == 0) {
                SetActiveControl(in.index, 0);
                d.sMouseCaptured = -1;
                in.tookPress = cPressTaken;
            }
            if (mouseCol == in.arrowCol && in.tookPress == cPressTaken) {
                OpenList(ddl, list);
                opened = true;
            }
        }
    } else if (in.tookPress != 0) {
        d.sMouseCaptured = 0;
        in.tookPress = 0;
    }

    // The event of this call was the press that opened the list; the key
    // it carried was offered to the opened list, not to the closed box.
    if (!opened && ActiveControl() == in.index) {
        bool used = true;
        switch (keyCode) {
            case 9: SetActiveControl(in.index, 1); break;
            case 271: SetActiveControl(in.index, 2); break;
            case 331: SetActiveControl(in.index, 5); break;
            case 333: SetActiveControl(in.index, 6); break;
            case 327:
                ddl.selectedItem = 1;
                DrawText(ddl, list);
                break;
            case 335:
                ddl.selectedItem = itemCount;
                DrawText(ddl, list);
                break;
            case 328:
                if (ddl.selectedItem > 1) --ddl.selectedItem;
                DrawText(ddl, list);
                break;
            case 336:
                if (ddl.selectedItem < itemCount) ++ddl.selectedItem;
                DrawText(ddl, list);
                break;
            case 329:
                if (ddl.selectedItem > 1) {
                    int32_t item = ddl.selectedItem - (ddl.rows - 4);
                    ddl.selectedItem = static_cast<int16_t>(item < 1 ? 1 : item);
                }
                DrawText(ddl, list);
                break;
            case 337:
                if (ddl.selectedItem < itemCount) {
                    int32_t item = ddl.selectedItem + (ddl.rows - 4);
                    ddl.selectedItem = static_cast<int16_t>(item > itemCount ? itemCount : item);
                }
                DrawText(ddl, list);
                break;
            case 338: d.sOverwriteMode = static_cast<int16_t>(~d.sOverwriteMode); break;
            case 408:
            case 416:
                d.sReadNewKey = -1;
                OpenList(ddl, list);
                break;
            default:
                used = false;
                if (keyCode >= 32 && keyCode <= 255 && ddl.letterSearch != 0 && SearchLetter(ddl, list, keyText)) {
                    DrawText(ddl, list);
                    used = true;
                }
                break;
        }
        if (used) d.sReadNewKey = -1;
    }

    if (ActiveControl() == in.index) {
        platform::Locate(ddl.row, ddl.col + 1);
        ShowCursor();
    }
    in.shownItem = ddl.selectedItem;
}

}  // namespace dialog
