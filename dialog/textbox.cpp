// The text box: a one-line entry field between brackets that edits the
// application's text in place, scrolling sideways under the text cursor.
//
// A field of width 1 or 2 has no text column: it draws what brackets fit,
// takes the focus and its focus keys, and ignores editing keys and clicks,
// so the text is never changed behind an invisible field.
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

// Keeps one entry field alive across repeated calls of a single routine. The first call,
// recognised by an index of 0, checks the geometry, registers the control and paints it; a later
// call either serves a refresh request or polls one event. That event passes through a fixed
// sequence: mouse press, loss of focus, key, arrival of focus, repaint. Cursor, scroll position
// and selection stay in the caller's TextBox between calls, while mouse capture and overwrite mode
// belong to the shared dialog state.
void Fail(const char* condition) { general::FailAssertion("DIALOG", "CpTextBox", condition); }

int16_t Len(const std::string& s) { return static_cast<int16_t>(s.size()); }

// MID$(text, start, count) with the language's forgiving bounds.
std::string Mid(const std::string& text, int32_t start, int32_t count) {
    // Positions count from 1. A start past the end must be caught here because substr would throw;
    // a count that is too large is simply clipped by substr.
    if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return "";
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string Left(const std::string& text, int32_t count) {
    // A negative count would turn into a huge size and return the whole text. A field of width 1
    // does pass -1, since its fieldWidth is cols - 2.
    if (count <= 0) return "";
    return text.substr(0, static_cast<size_t>(count));
}

// The whole text is selected and the cursor goes just after its end.
void EnterField(TextBox& txt, const std::string& text) {
    TextBox::Internal& in = txt.internal;
    if (in.fieldWidth < 1) return;
    int16_t len = Len(text);
    if (!text.empty()) in.selectAll = -1;
    // The text must leave one column free for the cursor. With width 10, a text of 9 puts the
    // cursor on the last column; a text of 10 scrolls to 10 - 10 + 2 = 2, showing characters 2 to
    // 10 and a blank last column.
    if (in.fieldWidth > len) {
        in.cursorCol = static_cast<int16_t>(in.firstCol + len);
    } else {
        in.scrollPos = static_cast<int16_t>(len - in.fieldWidth + 2);
        in.cursorCol = in.lastCol;
    }
}

void RedrawField(const TextBox& txt, const std::string& text) {
    const TextBox::Internal& in = txt.internal;
    if (in.fieldWidth < 1) return;
    // Both cursors are hidden for the repaint and stay hidden on return; the caller brings them
    // back.
    HideCursor();
    mouse::HideMouseCursorIf(txt.row, in.firstCol, 1, in.fieldWidth);
    platform::Locate(txt.row, in.firstCol);
    std::string shown;
    if (in.selectAll != 0) {
        SetColor(7, cBlack);
        // EnterField left the cursor just after the text, so its distance from firstCol is the
        // number of selected characters on view.
        shown = Mid(text, in.scrollPos, in.cursorCol - in.firstCol);
    } else {
        SetWindowColors();
        shown = Mid(text, in.scrollPos, in.fieldWidth);
    }
    platform::PrintText(shown);
    // Blanks from the end of what was printed, not from the cursor: with the
    // cursor inside the text they would wipe the part after it. With the
    // whole text selected both are the same column.
    SetWindowColors();
    // For a field in columns 14 to 41 showing 8 characters this gives 41 - 22 + 1 = 20 blanks,
    // which fills all 28 columns.
    int32_t blanks = in.lastCol - (in.firstCol + Len(shown)) + 1;
    if (blanks > 0) platform::PrintText(std::string(static_cast<size_t>(blanks), ' '));
}

}  // namespace

void CpTextBox(TextBox& txt, std::string& text) {
    DialogModuleState& d = Dialog();
    TextBox::Internal& in = txt.internal;

    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        if (txt.cols < 1) Fail("txt.cols < 1");
        // The brackets take the outer columns. With col 13 and cols 30 the text runs from column
        // 14 to 41, 28 columns wide, and the closing bracket stands in column 42.
        in.firstCol = static_cast<int16_t>(txt.col + 1);
        // checked before it is narrowed to 16 bits, so a huge width cannot wrap past the check
        int32_t lastCol = txt.col + txt.cols - 2;
        in.lastCol = static_cast<int16_t>(lastCol);
        in.fieldWidth = static_cast<int16_t>(txt.cols - 2);
        in.scrollPos = 1;
        in.cursorCol = in.firstCol;
        if (in.fieldWidth < 1) in.cursorCol = txt.col;   // no text column: the cursor sits on the bracket
        if (txt.row < 1) Fail("txt.row < 1");
        if (txt.row > 25) Fail("txt.row > 25");
        if (txt.col < 1) Fail("txt.col < 1");
        // The closing bracket goes one column past lastCol, so 79 is the largest value that keeps
        // it on an 80-column screen.
        if (lastCol >= 80) Fail("txt.internal.lastCol >= 80");
        ControlEntry entry;
        entry.type = cCtlTextBox;
        entry.row = entry.lastRow = txt.row;
        entry.col = txt.col;
        entry.lastCol = static_cast<int16_t>(txt.col + txt.cols - 1);
        in.index = RegisterControl(entry, true);
        SetWindowColors();
        HideCursor();
        mouse::HideMouseCursor();
        platform::Locate(txt.row, txt.col);
        std::string shown = "[";
        shown += Left(text, in.fieldWidth);
        platform::PrintText(shown);
        // One column has room for the opening bracket only. With two, lastCol equals col and the
        // closing bracket lands right beside the opening one.
        if (txt.cols >= 2) {
            platform::Locate(txt.row, in.lastCol + 1);
            platform::PrintText("]");
        }
        mouse::ShowMouseCursor();
        return;
    }

    // A signal that lasts one call: it is cleared here and set again only in the call that notices
    // the focus has gone.
    txt.lostFocus = 0;
    int16_t len = Len(text);

    // A refresh places cursor and scroll afresh from the text, as on entering but without
    // selecting, and returns before any event is polled.
    if (txt.refresh != 0) {
        if (in.fieldWidth >= 1) {
            in.scrollPos = 1;
            if (len < in.fieldWidth) {
                in.cursorCol = static_cast<int16_t>(in.firstCol + len);
            } else {
                in.cursorCol = in.lastCol;
                in.scrollPos = static_cast<int16_t>(len - in.fieldWidth + 2);
            }
            in.selectAll = 0;
            RedrawField(txt, text);
            mouse::ShowMouseCursor();
        }
        // Cleared for a field without a text column too; otherwise every later call would end
        // here.
        txt.refresh = 0;
        return;
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);
    bool redraw = false;
    bool editable = in.fieldWidth >= 1;

    if (mouseDown != 0) {
        // A press acts once. The held and captured flags stay set until a call sees the button up,
        // so holding or dragging it does nothing more here.
        if (editable && mouseRow == txt.row && mouseCol >= in.firstCol && mouseCol <= in.lastCol && in.held == 0 &&
            d.sMouseCaptured == 0) {
            d.sMouseCaptured = -1;
            // In the active field a click moves the cursor, possibly past the end of the text; in
            // an inactive one it takes the focus and selects everything.
            if (ActiveControl() == in.index) {
                in.cursorCol = mouseCol;
                in.selectAll = 0;
            } else {
                SetActiveControl(in.index, 0);
                // Set now so that the focus check near the end does not enter the field a second
                // time.
                in.hadFocus = -1;
                EnterField(txt, text);
            }
            in.held = -1;
            redraw = true;
        }
    } else {
        in.held = 0;
        d.sMouseCaptured = 0;
    }

    if (ActiveControl() != in.index) {
        // The focus left since the last call: show the text from its start again, without
        // highlight, and tell the caller through lostFocus.
        if (in.hadFocus != 0) {
            in.hadFocus = 0;
            txt.lostFocus = -1;
            in.scrollPos = 1;
            in.selectAll = 0;
            HideCursor();
            if (editable) {
                mouse::HideMouseCursorIf(txt.row, in.firstCol, 1, in.fieldWidth);
                SetWindowColors();
                platform::Locate(txt.row, in.firstCol);
                // No blanks are needed behind it: from position 1 the same text fills at least as
                // many columns as from a scrolled position.
                platform::PrintText(Left(text, in.fieldWidth));
            }
        }
        mouse::ShowMouseCursor();
        return;
    }

    // p: the position in the text under the cursor
    auto position = [&]() -> int32_t { return in.scrollPos - in.firstCol + in.cursorCol; };
    int16_t wasSelected = in.selectAll;
    // Branches that use the key set sReadNewKey. One that leaves it alone, such as Enter without
    // enterMovesOn, keeps the key for other controls.
    switch (keyCode) {
        case 0:
            break;
        case 8:   // Backspace
            if (editable && (in.cursorCol > in.firstCol || in.scrollPos > 1)) {
                // With firstCol 14, cursor column 16 and scroll position 4, p is 4 - 14 + 16 = 6.
                // Backspace removes character p - 1, at string index p - 2; if that lies beyond
                // the text, just the cursor steps back.
                int32_t p = position();
                if (p - 1 >= 1 && static_cast<size_t>(p - 1) <= text.size())
                    text.erase(static_cast<size_t>(p - 2), 1);
                // Either step lowers p by one; the view scrolls only when the cursor already
                // stands on the first column.
                if (in.cursorCol > in.firstCol)
                    --in.cursorCol;
                else
                    --in.scrollPos;
                redraw = true;
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        case 13:  // Enter, only when it moves on; otherwise it is left for a default button
            if (txt.enterMovesOn != 0) {
                SetActiveControl(in.index, 1);
                in.selectAll = 0;
                redraw = true;
                d.sReadNewKey = -1;
            }
            break;
        case 9:
        case 271:
            // hadFocus stays set, so if the focus really moves, the next call sees the loss and
            // reports it.
            SetActiveControl(in.index, keyCode == 9 ? 1 : 2);
            in.selectAll = 0;
            redraw = true;
            d.sReadNewKey = -1;
            break;
        case 327:  // Home
            if (in.cursorCol > in.firstCol || in.scrollPos > 1) {
                in.cursorCol = in.firstCol;
                in.scrollPos = 1;
                redraw = true;
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        case 328:
        case 336:
            // The selection is kept here; if the focus moves, the next call clears it.
            SetActiveControl(in.index, keyCode == 328 ? 3 : 4);
            d.sReadNewKey = -1;
            break;
        case 331:  // Left
            if (in.cursorCol > in.firstCol) {
                --in.cursorCol;
                redraw = true;
            } else if (in.scrollPos > 1) {
                --in.scrollPos;
                redraw = true;
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        case 333:  // Right: no limit, the cursor may go past the end of the text
            if (editable) {
                if (in.cursorCol < in.lastCol)
                    ++in.cursorCol;
                else
                    ++in.scrollPos;
                redraw = true;
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        case 335:  // End
            if (editable) {
                if (in.fieldWidth <= len) {
                    int16_t scroll = static_cast<int16_t>(len - in.fieldWidth + 2);
                    if (in.cursorCol != in.lastCol || in.scrollPos != scroll) {
                        in.cursorCol = in.lastCol;
                        in.scrollPos = scroll;
                        redraw = true;
                    }
                } else if (in.firstCol + len > in.cursorCol) {
                    in.cursorCol = static_cast<int16_t>(in.firstCol + len);
                    redraw = true;
                }
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        case 338:  // Insert
            // Flips between 0 and -1. The flag is in the shared state, so the mode carries over to
            // other text boxes.
            d.sOverwriteMode = static_cast<int16_t>(~d.sOverwriteMode);
            d.sReadNewKey = -1;
            break;
        case 339:  // Delete
            // No width check is needed: only EnterField sets selectAll, and it returns early for a
            // field without a text column.
            if (in.selectAll != 0) {
                text.clear();
                in.scrollPos = 1;
                in.cursorCol = in.firstCol;
                redraw = true;
            } else if (!text.empty() && editable) {
                int32_t p = position();
                if (p >= 1 && static_cast<size_t>(p) <= text.size()) text.erase(static_cast<size_t>(p - 1), 1);
                redraw = true;
            }
            in.selectAll = 0;
            d.sReadNewKey = -1;
            break;
        default:
            if (keyCode >= 32 && keyCode <= 255 && editable) {
                if (in.selectAll != 0) {
                    text.clear();
                    in.selectAll = 0;
                    in.scrollPos = 1;
                    in.cursorCol = in.firstCol;
                }
                int32_t p = position();
                // Typing past the end fills the gap with spaces. With "abc" and p = 6, two are
                // added so that the new character becomes the sixth.
                if (p - 1 > static_cast<int32_t>(text.size())) text.append(static_cast<size_t>(p - 1) - text.size(), ' ');
                // Overwriting skips the character at p. Typing X at p = 2 in "abcd" gives "aXbcd"
                // when inserting and "aXcd" when overwriting; the huge count means "up to the
                // end".
                std::string rest = Mid(text, d.sOverwriteMode != 0 ? p + 1 : p, 0x7FFFFFFF);
                text = Left(text, p - 1) + keyText + rest;
                if (in.cursorCol < in.lastCol)
                    ++in.cursorCol;
                else
                    ++in.scrollPos;
                redraw = true;
                d.sReadNewKey = -1;
            }
            break;
    }
    // a selection that went away must not stay highlighted
    if (wasSelected != in.selectAll) redraw = true;

    // Focus that did not come from a click on this field is noticed here, and the whole text is
    // selected.
    if (in.hadFocus == 0) {
        in.hadFocus = -1;
        EnterField(txt, text);
        redraw = true;
    }

    if (redraw) RedrawField(txt, text);
    // Tested again because a key handled above may have passed the focus on; the text cursor then
    // belongs to another control.
    if (ActiveControl() == in.index) {
        platform::Locate(txt.row, in.cursorCol);
        ShowCursor();
    }
    mouse::ShowMouseCursor();
}

}  // namespace dialog
