// The command button: caption with a hot letter on a high-white face with a
// half-block shadow, focus marks, the held (pressed-in) look, the default
// and cancel roles and the disabled look.
#include <cstdint>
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

constexpr char cProc[] = "CpCommandButton";

[[noreturn]] void Fail(const char* condition) { general::FailAssertion("DIALOG", cProc, condition); }

// The caption as it is shown, and where its hot letter is.
struct ShownCaption {
    std::string text;   // the caption without its first "&"
    int16_t hot = 0;    // 1-based position of the hot letter in text; 0 = none
};

void PutText(int16_t row, int16_t col, const std::string& text) {
    platform::Locate(row, col);
    platform::PrintText(text);
}

bool HasFocus(const CommandButton& cmd) { return TopWindow().activeControl == cmd.internal.index; }

std::string WithFocusMarks(const CommandButton& cmd, std::string text) {
    if (cmd.internal.showsFocus != 0 && !text.empty()) {
        text.front() = static_cast<char>(16);
        text.back() = static_cast<char>(17);
    }
    return text;
}

void DrawNormal(const CommandButton& cmd, const ShownCaption& cap) {
    const auto& in = cmd.internal;
    std::string text = WithFocusMarks(cmd, cap.text);
    int16_t hotCol = cap.hot != 0 ? static_cast<int16_t>(cmd.col + cap.hot - 1) : int16_t{0};
    int16_t fore = cBlack, hotFore = 4;
    if (cmd.disabled != 0) fore = hotFore = 7;
    PrintCaption(cmd.row, cmd.col, fore, 15, hotFore, hotCol, text);

    mouse::HideMouseCursorIf(cmd.row, cmd.col, 2, static_cast<int16_t>(in.lastCol - cmd.col + 1));
    SetColor(cBlack, TopWindow().back);
    PutText(cmd.row, in.lastCol, std::string(1, static_cast<char>(220)));
    PutText(static_cast<int16_t>(cmd.row + 1), static_cast<int16_t>(cmd.col + 1),
            std::string(cap.text.size(), static_cast<char>(223)));
    mouse::ShowMouseCursor();
}

void DrawPressed(const CommandButton& cmd, const ShownCaption& cap) {
    const auto& in = cmd.internal;
    SetColor(TopWindow().fore, TopWindow().back);
    HideCursor();
    mouse::HideMouseCursorIf(cmd.row, cmd.col, 2, static_cast<int16_t>(in.lastCol - cmd.col + 1));
    PutText(cmd.row, cmd.col, " ");
    PutText(static_cast<int16_t>(cmd.row + 1), static_cast<int16_t>(cmd.col + 1), std::string(cap.text.size(), ' '));
    mouse::ShowMouseCursor();

    // Without a hot letter nothing is recoloured: cmd.col + 0 would paint the
    // column just blanked high white, and the face would not look shifted.
    std::string text = WithFocusMarks(cmd, cap.text);
    int16_t hotCol = cap.hot != 0 ? static_cast<int16_t>(cmd.col + cap.hot) : int16_t{0};
    PrintCaption(cmd.row, static_cast<int16_t>(cmd.col + 1), cBlack, 15, 4, hotCol, text);
}

// The focus marks follow the focus; the default button wears them while the
// focus is on a control that is not an enabled button.
void UpdateFocusLook(CommandButton& cmd, const ShownCaption& cap) {
    auto& in = cmd.internal;
    if (in.held != 0) return;
    if (HasFocus(cmd)) {
        if (in.showsFocus == 0 || in.hasFocus == 0) {
            in.showsFocus = -1;
            in.hasFocus = -1;
            DrawNormal(cmd, cap);
        }
    } else if (cmd.isDefault != 0 && ActiveControlType() != cCtlButton) {
        if (in.showsFocus == 0) {
            in.showsFocus = -1;
            DrawNormal(cmd, cap);
        }
        in.hasFocus = 0;
    } else {
        if (in.showsFocus != 0) {
            in.showsFocus = 0;
            DrawNormal(cmd, cap);
        }
        in.hasFocus = 0;
    }
}

void PlaceCursor(const CommandButton& cmd, const ShownCaption& cap) {
    if (!HasFocus(cmd)) return;
    // On the first character after the leading blanks (the first one may be
    // a focus mark).
    size_t i = 2;
    while (i <= cap.text.size() && cap.text[i - 1] == ' ') ++i;
    platform::Locate(cmd.row, static_cast<int>(cmd.col + static_cast<int16_t>(i) - 1));
    ShowCursor();
}

}  // namespace

void CpCommandButton(CommandButton& cmd, const std::string& caption) {
    auto& in = cmd.internal;
    DialogModuleState& d = Dialog();

    ShownCaption cap;
    SplitCaption(caption, cap.text, cap.hot);
    SetHotKey(cap.text, cap.hot, in.hotKey, in.altKey);
    if (cap.text.empty()) Fail("cap$ = <null>");

    if (in.index == 0) {
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        // Checked before it is narrowed, so a long caption cannot wrap into range.
        const int64_t lastCol = int64_t{cmd.col} + static_cast<int64_t>(cap.text.size());
        if (cmd.row < 1) Fail("cmd.row < 1");
        if (cmd.row + 1 > 25) Fail("lastRow > 25");
        if (cmd.col < 1) Fail("cmd.col < 1");
        if (lastCol > 80) Fail("cmd.internal.lastCol > 80");
        in.lastCol = static_cast<int16_t>(lastCol);

        ControlEntry entry;
        entry.type = cmd.disabled != 0 ? cCtlButtonOff : cCtlButton;
        if (cmd.disabled != 0) in.shownDisabled = cmd.disabled;
        entry.row = cmd.row;
        entry.col = cmd.col;
        entry.lastRow = cmd.row;
        entry.lastCol = static_cast<int16_t>(in.lastCol - 1);
        bool windowHadNoFocus = TopWindow().activeControl == 0;
        in.index = RegisterControl(entry, cmd.disabled == 0);
        if (windowHadNoFocus && cmd.disabled == 0) in.showsFocus = -1;
        DrawNormal(cmd, cap);
        UpdateFocusLook(cmd, cap);
        PlaceCursor(cmd, cap);
        return;
    }

    cmd.pressed = 0;
    if (cmd.disabled != 0) {
        if (in.shownDisabled != -1) {
            in.shownDisabled = cmd.disabled;
            in.held = 0;
            CurrentEntry(in.index).type = cCtlButtonOff;
            in.showsFocus = 0;
            DrawNormal(cmd, cap);
            if (HasFocus(cmd)) SetActiveControl(in.index, 1);
            d.sReadNewKey = -1;
        }
        return;
    }

    if (in.shownDisabled != 0) {
        in.shownDisabled = 0;
        CurrentEntry(in.index).type = cCtlButton;
        cmd.refresh = -1;
    }
    if (cmd.refresh != 0) {
        if (in.held != 0)
            DrawPressed(cmd, cap);
        else
            DrawNormal(cmd, cap);
    }
    cmd.refresh = 0;

    std::string keyText;
    int16_t keyCode = 0, mouseRow = 0, mouseCol = 0, mouseDown = 0, spare = 0;
    PollEvent(keyText, keyCode, mouseRow, mouseCol, mouseDown, spare, in.index);

    // Mouse: arm on a press that begins on the caption, lose it when the
    // mouse leaves, fire on a release over the (shifted) face.
    if (mouseDown != 0) {
        if (mouseRow == cmd.row && mouseCol >= cmd.col && mouseCol < in.lastCol) {
            if (in.held == 0 && d.sMouseCaptured == 0) {
                SetActiveControl(in.index, 0);
                in.showsFocus = -1;
                DrawPressed(cmd, cap);
                in.held = -1;
                d.sMouseCaptured = -1;
            }
        } else if (in.held != 0) {
            DrawNormal(cmd, cap);
            in.held = 0;
        }
    } else {
        d.sMouseCaptured = 0;
        if (in.held != 0) {
            DrawNormal(cmd, cap);
            in.held = 0;
            if (mouseRow == cmd.row && mouseCol >= cmd.col && mouseCol <= in.lastCol) {
                cmd.pressed = -1;
                return;
            }
        }
    }

    auto press = [&] {
        cmd.pressed = -1;
        d.sReadNewKey = -1;
    };
    if (HotKeyHit(in.hotKey, in.altKey, keyText, keyCode)) {
        press();
        return;
    }
    if (keyCode == 13) {
        if (HasFocus(cmd) || (cmd.isDefault != 0 && ActiveControlType() != cCtlButton)) {
            press();
            return;
        }
    }
    if (keyCode == 32 && HasFocus(cmd)) {
        press();
        return;
    }
    if (keyCode == 27 && cmd.cancel != 0) {
        press();
        return;
    }
    if (HasFocus(cmd)) {
        if (const int16_t direction = FocusDirection(keyCode)) {
            SetActiveControl(in.index, direction);
            if (!HasFocus(cmd)) {
                in.showsFocus = 0;
                DrawNormal(cmd, cap);
            }
            d.sReadNewKey = -1;
        } else if (keyCode == 338) {
            d.sOverwriteMode = d.sOverwriteMode == 0 ? int16_t{-1} : int16_t{0};
            d.sReadNewKey = -1;
        }
    }

    UpdateFocusLook(cmd, cap);
    PlaceCursor(cmd, cap);
}

}  // namespace dialog
