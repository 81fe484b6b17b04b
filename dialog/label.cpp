// The label: a fixed text whose hot key passes the focus to the control
// registered after it.
#include <string>

#include "dialog/caption.h"
#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"

namespace dialog {
namespace {

void Fail(const char* condition) { general::FailAssertion("DIALOG", "CpLabel", condition); }

}  // namespace

// The first call checks, registers and prints the label, then returns without polling. Later calls
// only watch for the hot key.
void CpLabel(Label& lbl, const std::string& caption) {
    DialogModuleState& d = Dialog();
    Label::Internal& in = lbl.internal;
    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        if (caption.empty()) Fail("caption$ = <null>");
        std::string text;
        int16_t hot = 0;
        SplitCaption(caption, text, hot);
        // 32 bits, so a huge column or caption cannot wrap past the check
        int32_t lastCol = lbl.col + static_cast<int32_t>(text.size()) - 1;
        if (lbl.row < 1) Fail("lbl.row < 1");
        if (lbl.row > 25) Fail("lbl.row > 25");
        if (lbl.col < 1) Fail("lbl.col < 1");
        if (lastCol > 80) Fail("lastCol > 80");
        SetHotKey(text, hot, in.hotKey, in.altKey);
        ControlEntry entry;
        entry.type = cCtlLabel;
        entry.row = entry.lastRow = lbl.row;
        entry.col = lbl.col;
        entry.lastCol = static_cast<int16_t>(lastCol);
        // Passing false keeps a label from taking the focus in a window that has none yet.
        in.index = RegisterControl(entry, false);
        const WindowState& w = TopWindow();
        // `hot` counts from 1 within the text: a label at column 10 with hot 3 highlights column
        // 12. Zero means no hot key.
        PrintCaption(lbl.row, lbl.col, w.fore, w.back, 15, hot ? static_cast<int16_t>(lbl.col + hot - 1) : 0, text);
        return;
    }

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);
    if (HotKeyHit(in.hotKey, in.altKey, keyText, keyCode)) {
        // Stepping forward from the label's own number reaches the next control that can take the
        // focus, wrapping to control 1 after the last.
        SetActiveControl(in.index, 1);
        // Marks the key as used, so the next poll fetches a new one instead of offering it to
        // further controls.
        d.sReadNewKey = -1;
    }
}

}  // namespace dialog
