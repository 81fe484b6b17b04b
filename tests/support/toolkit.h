// Helpers for the window toolkit's tests: a private working directory for
// the assertion log, a way to run a call that may end the program, direct
// looks at display memory, and keys and mouse fed to the machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/state.h"
#include "general/keyboard.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class ToolkitTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_FALSE(dir_.Path().empty()) << "no temporary directory for the assertion log";
    }

    // Runs `f`; the exit status when it ended the program, else -1.
    template <class F>
    static int Run(F&& f) {
        try {
            f();
        } catch (const platform::ProgramEnded& end) {
            return end.status;
        }
        return -1;
    }

    // The assertion log's text, empty when there is none.
    static std::string Log() {
        std::ifstream in("errorlog.bas", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string LogFor(const std::string& module, const std::string& procedure,
                              const std::string& condition) {
        return "' " + module + "\r\n' " + procedure + "\r\n' " + condition + "\r\n";
    }
    // `f` must end through the fatal error with exactly this log.
    // The fatal-error report waits for a key; this one is typed at once.
    struct KeyAtOnce : platform::Host {
        void WaitForKey() override { platform::PushKey(platform::KeyStroke{0x1C, 13, false}); }
    };
    template <class F>
    static void ExpectAssertion(F&& f, const std::string& procedure, const std::string& condition,
                                const std::string& module = "DIALOG") {
        std::filesystem::remove("errorlog.bas");
        KeyAtOnce host;
        platform::SetHost(&host);
        const int status = Run(f);
        platform::SetHost(nullptr);
        EXPECT_EQ(status, platform::cExitFatalError);
        EXPECT_EQ(Log(), LogFor(module, procedure, condition));
    }

    static dialog::DialogModuleState& S() { return dialog::Dialog(); }
    static platform::Machine& M() { return platform::CurrentMachine(); }

    static uint8_t Char(int page, int row, int col) { return M().Cell(page, row, col)[0]; }
    static uint8_t Attr(int page, int row, int col) { return M().Cell(page, row, col)[1]; }
    static std::vector<uint8_t> Page(int page) {
        const uint8_t* first = M().Cell(page, 1, 1);
        return std::vector<uint8_t>(first, first + 25 * 160);   // the cells, not the unused tail
    }
    // Characters of `count` cells from (row, col) of `page`.
    static std::string Chars(int page, int row, int col, int count) {
        std::string out;
        for (int c = col; c < col + count; ++c) out += static_cast<char>(Char(page, row, c));
        return out;
    }
    // Attributes of `count` cells as hexadecimal pairs.
    static std::string Attrs(int page, int row, int col, int count) {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (int c = col; c < col + count; ++c) {
            out += digits[Attr(page, row, c) >> 4];
            out += digits[Attr(page, row, c) & 15];
        }
        return out;
    }

    // A key by name ("Tab", "F4", "Alt+V") or a single typed character.
    static void Key(const std::string& name) {
        platform::KeyStroke k;
        bool known = name.size() == 1 ? platform::KeyForChar(name[0], k) : platform::KeyForName(name, k);
        ASSERT_TRUE(known) << name;
        ASSERT_TRUE(platform::PushKey(k));
    }
    // The mouse over cell (row, col), left button down or up.
    static void Mouse(int row, int col, bool down) {
        platform::SetMouse((col - 1) * 8 + 3, (row - 1) * 8 + 3, down ? 1 : 0);
    }
    // The keyboard service is detected on the first key read, which empties
    // the buffer; tests that queue keys do it first.
    static void PrimeKeyboard() {
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
    }

private:
    TempCurrentDir dir_;   // each case writes its assertion log into a directory of its own
};

}  // namespace testing_support
