// Scenario tests of dialog controls on the headless console: a test gives
// the body of a program (open a window, call its controls pass after pass)
// and a script of keys and mouse steps; the program runs until the steps run
// out, and the test then reads the records it shares with the body and the
// screen that was left on view.
#pragma once


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/bounded_array.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace scene {

inline std::function<void()>& Body() {
    static std::function<void()> body;
    return body;
}
inline void RunBody() { Body()(); }

// Runs `body` on the headless console fed by `script`; returns the exit
// status (cExitScriptEnded when the steps ran out while the loop polled) and
// leaves the snapshots of the script in `out`.
inline int Run(const std::string& script, std::function<void()> body, std::string& out) {
    Body() = std::move(body);
    return testing_support::RunScript(script, RunBody, out);
}
inline int Run(const std::string& script, std::function<void()> body) {
    std::string out;
    return Run(script, std::move(body), out);
}

// Opens a plain window of the whole screen but the last row (white on blue,
// no frame, no shadow) for the controls of a test; `pass` is then called
// again and again until the program is ended from outside.
inline std::function<void()> Dialog(std::function<void()> pass, int16_t fore = 15, int16_t back = 1) {
    return [pass, fore, back] {
        dialog::WindowSpec win;
        win.row = 1;
        win.col = 1;
        win.rows = 24;
        win.cols = 80;
        win.fore = fore;
        win.back = back;
        win.noShadow = -1;
        dialog::OpenWindow(win, "");
        for (;;) pass();
    };
}

// A text list 1..n.
inline general::TextList List(const std::vector<std::string>& items) {
    general::TextList list(1, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) list(static_cast<int32_t>(i + 1)) = items[i];
    return list;
}

// Cells of the visible page: code page 437 characters and attribute bytes.
inline std::string Chars(int row, int col, int count) {
    platform::Machine& m = platform::CurrentMachine();
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(*m.Cell(m.video.visiblePage, row, c));
    return s;
}
inline int Attr(int row, int col) {
    platform::Machine& m = platform::CurrentMachine();
    return m.Cell(m.video.visiblePage, row, col)[1];
}

// The k-th (0-based) snapshot of a script's output, as its 25 rows.
inline std::vector<std::string> Snapshot(const std::string& out, size_t k) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t skip = 0; skip < k * 26 && start < out.size(); ++skip) start = out.find('\n', start) + 1;
    for (int r = 0; r < 25 && start < out.size(); ++r) {
        size_t end = out.find('\n', start);
        rows.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

// Runs `body` in a fresh temporary directory until the program ends and
// returns the assertion log it left there as "MODULE|Procedure|condition"
// ("" when there is none); `status` receives the exit status.
inline std::string FailedCheck(std::function<void()> body, int& status) {
    testing_support::TempCurrentDir dir;
    std::string result;
    if (!dir.Path().empty()) {
        Body() = std::move(body);
        status = testing_support::RunUntilEnd(RunBody);
        std::ifstream in("errorlog.bas", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("' ", 0) == 0) line = line.substr(2);
            result += (result.empty() ? "" : "|") + line;
        }
    } else {
        // without its directory the body never ran: that must not pass as "no failure"
        ADD_FAILURE() << "cannot make or enter a temporary directory for the check";
        status = -1;
    }
    return result;
}
inline std::string FailedCheck(std::function<void()> body) {
    int status = 0;
    return FailedCheck(std::move(body), status);
}

}  // namespace scene
