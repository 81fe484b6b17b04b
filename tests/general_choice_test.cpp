// Choice and EditLine at the text cursor, driven by scripted keys.
#include <gtest/gtest.h>

#include "general/choice.h"
#include "tests/support/toolkit.h"

namespace {

// Types the next scripted key each time the program finds the keyboard
// empty, after noting what the screen showed while it waited; ends the
// program when the keys run out.
struct ScriptedKeys : platform::Host {
    std::vector<std::string> keys;
    // Index of the next key to type. A test that runs several scripts must set it back to 0;
    // comparing it with the script's length afterwards shows whether each key was taken.
    size_t next = 0;
    struct Seen { int row, col; bool visible; int start, end; };
    // seen[n] is the state while the program waited for keys[n], that is, after n keys were
    // handled.
    std::vector<Seen> seen;
    void KeyCheckFoundEmpty() override {
        const platform::Machine& m = platform::CurrentMachine();
        // Noted before the check for the end of the script, so a wait that finds no key left is
        // recorded too.
        seen.push_back({platform::CursorRow(), platform::CursorCol(), m.video.cursorVisible, m.video.cursorStart,
                        m.video.cursorEnd});
        // This must not return, or the next line would read past the end of keys.
        if (next >= keys.size()) platform::EndProgram(platform::cExitScriptEnded);
        const std::string& name = keys[next++];
        platform::KeyStroke k;
        // A name of one character stands for that character; longer ones such as "Enter" are
        // looked up as key names.
        const bool known = name.size() == 1 ? platform::KeyForChar(name[0], k) : platform::KeyForName(name, k);
        EXPECT_TRUE(known) << name;
        platform::PushKey(k);
    }
    void WaitForKey() override { KeyCheckFoundEmpty(); }
};

class ChoiceTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        PrimeKeyboard();
        platform::SetTextAttribute(0x07);
        platform::Locate(5, 1);
        // Installed last, so that the preparation above cannot use up scripted keys.
        platform::SetHost(&host);
    }
    void TearDown() override {
        // host is a member of the fixture, so it is taken out before the fixture is destroyed.
        platform::SetHost(nullptr);
        ToolkitTest::TearDown();
    }
    static std::string Row(int row) {
        std::string s = testing_support::ScreenRow(row);
        // In a blank row nothing is found, and npos + 1 wraps to 0, which gives an empty text.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    ScriptedKeys host;
};

TEST_F(ChoiceTest, ShowsTheKeysAndTheDefaultUnderABlockCursor) {
    host.keys = {"Enter"};
    std::string keys = "yn";
    EXPECT_EQ(general::Choice("Continue", keys, 1), 1);
    EXPECT_EQ(keys, "YN");   // upper-cased in the caller's variable
    EXPECT_EQ(Row(5), "Continue [Y/N]: Y");
    ASSERT_FALSE(host.seen.empty());
    const ScriptedKeys::Seen& w = host.seen[0];
    EXPECT_EQ(w.row, 5);
    // "Continue [Y/N]: " takes 16 columns.
    EXPECT_EQ(w.col, 17);   // on the Y
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.start, 0);
    EXPECT_EQ(w.end, 7);
    // Afterwards the cursor is hidden, as an underline, and the line not ended.
    EXPECT_FALSE(platform::CurrentMachine().video.cursorVisible);
    EXPECT_EQ(platform::CurrentMachine().video.cursorStart, 7);
    EXPECT_EQ(platform::CurrentMachine().video.cursorEnd, 8);
    EXPECT_EQ(platform::CursorRow(), 5);
}

TEST_F(ChoiceTest, AnswersByKeyDefaultAndPosition) {
    struct Case {
        const char* keys;
        // Counts from 1 like the result; 0 means no default, and Enter then returns 0.
        int16_t defaultAnswer;
        std::vector<std::string> typed;
        int16_t result;
        const char* line;
        // One entry for each refused key, separated by blanks.
        const char* bell;
    };
    const Case cases[] = {
        {"yn", 0, {"Enter"}, 0, "Go [Y/N]:", ""},
        {"yn", 2, {"Space"}, 2, "Go [Y/N]: N", ""},
        {"yn", 0, {"n"}, 2, "Go [Y/N]: n", ""},     // lower case, echoed as typed
        {"yn", 1, {"N"}, 2, "Go [Y/N]: N", ""},
        {"ARI", 0, {"i"}, 3, "Go [A/R/I]: i", ""},
        {"yn", 0, {"x", "F1", "y"}, 1, "Go [Y/N]: y", "100Hz/1 100Hz/1"},
        {"yn", 0, {"Esc", "Tab", "Enter"}, 0, "Go [Y/N]:", "100Hz/1 100Hz/1"},
        {"", 0, {"a", "Enter"}, 0, "Go []:", "100Hz/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The rows share one machine, so bell, page and cursor are reset or the checks would see
        // the previous case.
        platform::CurrentMachine().bell.clear();
        platform::SetTextAttribute(0x07);
        platform::ClearPage();
        platform::Locate(5, 1);
        host.keys = c.typed;
        host.next = 0;
        std::string keys = c.keys;
        // A value no case expects, so a Choice that ended early cannot pass for an answer.
        int16_t result = -9;
        // -1 means that the call returned by itself; a script that ran out would give an exit
        // status instead.
        EXPECT_EQ(Run([&] { result = general::Choice("Go", keys, c.defaultAnswer); }), -1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Row(5), c.line);
        EXPECT_EQ(platform::CurrentMachine().bell, c.bell);
        EXPECT_EQ(host.next, c.typed.size());
    }
}

TEST_F(ChoiceTest, ADefaultBeyondTheKeysIsAnAssertion) {
    platform::SetHost(nullptr);
    std::string keys = "yn";
    // The last valid default for two keys is 2.
    ExpectAssertion([&] { general::Choice("Go", keys, 3); }, "Choice", "default > LEN(keys$)", "GENERAL");
    EXPECT_EQ(platform::SnapshotText().find("Go ["), std::string::npos);   // nothing was written
}

TEST_F(ChoiceTest, ANegativeDefaultIsTheRuntimesIllegalFunctionCallWithoutALog) {
    platform::SetHost(nullptr);
    KeyAtOnce keyAtOnce;
    platform::SetHost(&keyAtOnce);
    std::string keys = "yn";
    // -1 > 2 is false, so the check of the default lets the value through and the error comes
    // later from the runtime.
    EXPECT_EQ(Run([&] { general::Choice("Go", keys, -1); }), platform::cExitFatalError);
    // keyAtOnce is local and gone before TearDown runs, so it is taken out here.
    platform::SetHost(nullptr);
    EXPECT_EQ(Log(), "");   // no check of the procedure failed
    EXPECT_EQ(testing_support::ScreenRow(5).rfind("Illegal function call in module GENERAL", 0), 0u)
        << testing_support::ScreenRow(5);
}

// ---------------------------------------------------------------- EditLine

TEST_F(ChoiceTest, EditLineEditsTheText) {
    struct Case {
        const char* start;
        std::vector<std::string> typed;
        const char* result;
    };
    // The cursor stands between characters: in "hello", End and two Lefts put it after the third,
    // so Backspace removes the first "l" and leaves "helo". Esc leaves at once when the text is
    // already empty.
    const Case cases[] = {
        {"", {"a", "b", "c", "Enter"}, "abc"},
        {"hello", {"X", "Enter"}, "Xhello"},                           // inserts at the start
        {"hello", {"End", "!", "Enter"}, "hello!"},
        {"hello", {"Ins", "J", "Enter"}, "Jello"},                     // overtype
        {"hello", {"Ins", "End", "s", "Enter"}, "hellos"},             // overtype at the end appends
        {"hello", {"Del", "Enter"}, "ello"},
        {"hello", {"End", "Del", "Enter"}, "hello"},
        {"hello", {"Right", "Right", "Backspace", "Enter"}, "hllo"},
        {"hello", {"Backspace", "Left", "Enter"}, "hello"},            // nothing before the start
        {"hello", {"End", "Home", "-", "Enter"}, "-hello"},
        {"hello", {"End", "Left", "Left", "Backspace", "Enter"}, "helo"},
        {"ab", {"Right", "Right", "Right", "Right", "c", "Enter"}, "ab  c"},   // padded with blanks
        {"hello", {"Esc", "x", "Enter"}, "x"},                         // Esc empties, stays
        {"hello", {"Esc", "Esc"}, ""},                                 // a second Esc leaves
        {"", {"Esc"}, ""},
        {"hi", {"F1", "Up", "Tab", "Enter"}, "hi"},                    // other keys are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + std::string(" ") + std::to_string(c.typed.size()));
        platform::ClearPage();
        platform::Locate(5, 1);
        host.keys = c.typed;
        host.next = 0;
        std::string text = c.start;
        EXPECT_EQ(Run([&] { general::EditLine("Name: ", text); }), -1);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(host.next, c.typed.size());
        const std::string line = std::string("Name: ") + c.result;
        // The prompt appears in the row below the cursor's. Row drops trailing blanks, so the
        // expected line must lose them too: an empty result leaves "Name:".
        EXPECT_EQ(Row(6), line.substr(0, line.find_last_not_of(' ') + 1));
        EXPECT_FALSE(platform::CurrentMachine().video.cursorVisible);
    }
}

TEST_F(ChoiceTest, EditLineShowsTheCursorAfterThePrompt) {
    host.keys = {"Ins", "Enter"};
    std::string text = "abc";
    general::EditLine("Name: ", text);
    // Stops here if there were fewer than two waits, since seen[1] is read below: the state after
    // Ins.
    ASSERT_GE(host.seen.size(), 2u);
    // Insert mode: an underline at the start column; overtype: a block.
    EXPECT_EQ(host.seen[0].row, 6);
    EXPECT_EQ(host.seen[0].col, 7);
    EXPECT_TRUE(host.seen[0].visible);
    EXPECT_EQ(host.seen[0].start, 7);
    EXPECT_EQ(host.seen[0].end, 8);
    EXPECT_EQ(host.seen[1].start, 0);
    EXPECT_EQ(host.seen[1].end, 7);
}

TEST_F(ChoiceTest, EditLineScrollsOneCharacterPerKeyPastTheWidth) {
    // The prompt ends at column 10: 69 columns are visible, from 11 to 79.
    std::string typed;
    for (int i = 0; i < 71; ++i) typed += static_cast<char>('A' + i % 26);
    for (char ch : typed) host.keys.push_back(std::string(1, ch));
    host.keys.push_back("Enter");
    std::string text;
    general::EditLine("Filename: ", text);
    EXPECT_EQ(text, typed);
    // After 69 keys the cursor reached column 80; keys 70 and 71 scrolled.
    EXPECT_EQ(host.seen[69].col, 80);
    // Seen while waiting for Enter, after 71 keys. Two characters have scrolled out at the left,
    // so the row shows the 69 that start at index 2.
    EXPECT_EQ(host.seen[71].col, 80);
    EXPECT_EQ(Row(6), "Filename: " + typed.substr(2, 69));
}

TEST_F(ChoiceTest, EndAfterShorteningAScrolledTextLandsAfterItsLastCharacter) {
    // 75 characters scroll the text by 6. Ten Backspaces leave 65, which fit the 69 columns again,
    // so End must also undo the scrolling for the row to show the text from its first character.
    for (int i = 0; i < 75; ++i) host.keys.push_back(std::string(1, static_cast<char>('a' + i % 26)));
    for (int i = 0; i < 10; ++i) host.keys.push_back("Backspace");
    host.keys.insert(host.keys.end(), {"End", "Z", "Enter"});
    std::string text;
    general::EditLine("Filename: ", text);
    std::string expected;
    for (int i = 0; i < 65; ++i) expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(text, expected + "Z");
    EXPECT_EQ(Row(6), "Filename: " + expected + "Z");
}

TEST_F(ChoiceTest, ALongPromptStartsTheTextOnTheNextRow) {
    host.keys = {"o", "k", "Enter"};
    std::string text;
    // A prompt of 79 characters leaves a single column in its row, so the text starts at the left
    // of row 7.
    general::EditLine(std::string(79, '>'), text);
    EXPECT_EQ(text, "ok");
    EXPECT_EQ(Row(6), std::string(79, '>'));
    EXPECT_EQ(Row(7), "ok");
}

}  // namespace
