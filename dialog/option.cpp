// The option button: "(*) " or "( ) " and a caption. Buttons of one window
// with the same group number exclude each other; they learn of a selection
// through the `value` fields of their control table entries.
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

void Fail(const char* condition) { general::FailAssertion("DIALOG", "CpOptionButton", condition); }

void DrawMark(const OptionButton& opt, const char* mark) {
    SetWindowColors();
    HideCursor();
    platform::Locate(opt.row, opt.col + 1);
    mouse::HideMouseCursorIf(opt.row, static_cast<int16_t>(opt.col + 1), 1, 1);
    platform::PrintText(mark);
    mouse::ShowMouseCursor();
}

// Brings the mark and the group in line with `value`, then places the cursor.
void UpdateGroupAndCursor(OptionButton& opt) {
    DialogModuleState& d = Dialog();
    OptionButton::Internal& in = opt.internal;
    ControlEntry& own = CurrentEntry(in.index);
    if (opt.value != in.shownValue && opt.value != 0) {
        int16_t count = TopWindow().controlCount;
        for (int16_t i = 1; i <= count; ++i) {
            ControlEntry& e = d.sControl[d.sCurrentWindow][i];
            if (e.type == cCtlOptionButton && e.group == opt.group && e.value != 0) e.value = 0;
        }
        DrawMark(opt, "*");
        in.shownValue = -1;
        own.value = -1;
    } else if (opt.value != in.shownValue && opt.value == 0) {
        DrawMark(opt, " ");
        in.shownValue = 0;
        own.value = 0;
    } else if (opt.value == in.shownValue && own.value == 0 && in.shownValue == -1) {
        // another button of the group has been selected
        DrawMark(opt, " ");
        opt.value = 0;
        in.shownValue = 0;
    }
    if (ActiveControl() == in.index) {
        platform::Locate(opt.row, opt.col + 1);
        ShowCursor();
    }
}

}  // namespace

void CpOptionButton(OptionButton& opt, const std::string& caption) {
    DialogModuleState& d = Dialog();
    OptionButton::Internal& in = opt.internal;
    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        if (caption.empty()) Fail("caption$ = <null>");
        std::string text;
        int16_t hot = 0;
        SplitCaption(caption, text, hot);
        // checked before it is narrowed to 16 bits, so a huge column or caption cannot wrap past the check
        int32_t lastCol = opt.col + 3 + static_cast<int32_t>(text.size());
        in.lastCol = static_cast<int16_t>(lastCol);
        if (opt.row < 1) Fail("opt.row < 1");
        if (opt.row > 25) Fail("opt.row > 25");
        if (opt.col < 1) Fail("opt.col < 1");
        if (lastCol > 80) Fail("opt.internal.lastCol > 80");
        SetHotKey(text, hot, in.hotKey, in.altKey);
        ControlEntry entry;
        entry.type = cCtlOptionButton;
        entry.row = entry.lastRow = opt.row;
        entry.col = opt.col;
        entry.lastCol = in.lastCol;
        entry.group = opt.group;
        entry.value = opt.value;
        in.index = RegisterControl(entry, false);
        in.shownValue = opt.value;
        const WindowState& w = TopWindow();
        PrintCaption(opt.row, opt.col, w.fore, w.back, 15, hot ? static_cast<int16_t>(opt.col + 3 + hot) : 0,
                     (opt.value != 0 ? "(*) " : "( ) ") + text);
        UpdateGroupAndCursor(opt);
        return;
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);

    if (ReleasedOnControl(in.index, opt.row, opt.col, in.lastCol, in.held, mouseRow, mouseCol, mouseDown))
        opt.value = -1;

    if (HotKeyHit(in.hotKey, in.altKey, keyText, keyCode)) {
        SetActiveControl(in.index, 0);
        opt.value = -1;
        d.sReadNewKey = -1;
    } else if (ActiveControl() == in.index && keyCode == 32) {
        opt.value = -1;
        d.sReadNewKey = -1;
    } else if (ActiveControl() == in.index) {
        FocusKey(in.index, keyCode);
    }

    UpdateGroupAndCursor(opt);
}

}  // namespace dialog
