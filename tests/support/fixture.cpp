/*
 * Runs a program to its end, directly or on the headless console from a parsed script, and reads
 * single rows of the visible page as text.
 */
#include "tests/support/fixture.h"

namespace testing_support {

int RunUntilEnd(void (*body)()) {
    try {
        body();
    } catch (const platform::ProgramEnded& end) {
        return end.status;
    }
    return -1;
}

std::string ScreenRow(int row) {
    std::string all = platform::SnapshotText();
    size_t start = 0;
    // Each pass moves beyond one line end, so row 3 starts after the second.
    for (int r = 1; r < row; ++r) start = all.find('\n', start) + 1;
    return all.substr(start, all.find('\n', start) - start);
}

int RunScript(const std::string& text, void (*program)(), std::string& out) {
    std::vector<platform::ScriptStep> steps;
    std::string error;
    if (!platform::ParseScriptText("test", text, steps, error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    out.clear();
    return platform::RunHeadless(steps, program, out, "test");
}

}  // namespace testing_support
