// The check box: "[X] " or "[ ] " and a caption; toggled by a click, by
// Space while it has the focus, or by its hot key.
#include <string>

#include "dialog/caption.h"
#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

void Fail(const char* condition) { general::FailAssertion("DIALOG", "CpCheckBox", condition); }

void DrawMarkAndCursor(CheckBox& chk) {
    if (chk.value != chk.internal.shownValue) {
        SetWindowColors();
        HideCursor();
        platform::Locate(chk.row, chk.col + 1);
        mouse::HideMouseCursorIf(chk.row, static_cast<int16_t>(chk.col + 1), 1, 1);
        if (chk.value != 0) {
            platform::PrintText("X");
            chk.internal.shownValue = -1;
        } else {
            platform::PrintText(" ");
            chk.internal.shownValue = 0;
        }
        mouse::ShowMouseCursor();
    }
    if (ActiveControl() == chk.internal.index) {
        platform::Locate(chk.row, chk.col + 1);
        ShowCursor();
    }
}

}  // namespace

void CpCheckBox(CheckBox& chk, const std::string& caption) {
    DialogModuleState& d = Dialog();
    CheckBox::Internal& in = chk.internal;
    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        if (caption.empty()) Fail("caption$ = <null>");
        std::string text;
        int16_t hot = 0;
        SplitCaption(caption, text, hot);
        // checked before it is narrowed to 16 bits, so a huge column or caption cannot wrap past the check
        int32_t lastCol = chk.col + 3 + static_cast<int32_t>(text.size());
        in.lastCol = static_cast<int16_t>(lastCol);
        if (chk.row < 1) Fail("chk.row < 1");
        if (chk.row > 25) Fail("chk.row > 25");
        if (chk.col < 1) Fail("chk.col < 1");
        if (lastCol > 80) Fail("chk.internal.lastCol > 80");
        SetHotKey(text, hot, in.hotKey, in.altKey);
        ControlEntry entry;
        entry.type = cCtlCheckBox;
        entry.row = entry.lastRow = chk.row;
        entry.col = chk.col;
        entry.lastCol = in.lastCol;
        in.index = RegisterControl(entry, false);
        const WindowState& w = TopWindow();
        PrintCaption(chk.row, chk.col, w.fore, w.back, 15, hot ? static_cast<int16_t>(chk.col + 3 + hot) : 0,
                     (chk.value != 0 ? "[X] " : "[ ] ") + text);
        DrawMarkAndCursor(chk);
        return;
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);

    if (ReleasedOnControl(in.index, chk.row, chk.col, in.lastCol, in.held, mouseRow, mouseCol, mouseDown))
        chk.value = static_cast<int16_t>(~chk.value);

    // A key that worked as the hot key is used up: a hot letter that is a
    // blank must not toggle the box a second time as Space.
    if (HotKeyHit(in.hotKey, in.altKey, keyText, keyCode)) {
        SetActiveControl(in.index, 0);
        chk.value = static_cast<int16_t>(~chk.value);
        d.sReadNewKey = -1;
    } else if (ActiveControl() == in.index && keyCode == 32) {
        chk.value = static_cast<int16_t>(~chk.value);
        d.sReadNewKey = -1;
    } else if (ActiveControl() == in.index) {
        FocusKey(in.index, keyCode);
    }

    DrawMarkAndCursor(chk);
}

}  // namespace dialog
