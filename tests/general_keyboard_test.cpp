// Keyboard input: the detection of the enhanced service, key codes and key
// texts with and without it, PeekKey, the Alt hot-key codes, PressAnyKey,
// the BIOS primitives and the shift-state readers.
#include "general/keyboard.h"
#include "general/state.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace {

using platform::KeyStroke;
using platform::PushKey;

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

class KeyboardTest : public testing_support::MachineTest {
protected:
    void StartWith(bool enhanced) {
        platform::MachineConfig config = Config();
        config.enhancedKeyboard = enhanced;
        Start(config);
    }
    // The first GetKey runs the detection, with nothing waiting.
    void Detect() {
        std::string text;
        int16_t code = -99;
        general::GetKey(text, code);
        ASSERT_EQ(code, 0);
    }
};

struct KeyCase {
    const char* what;
    KeyStroke key;
    int16_t code;
    std::string text;
};

TEST_F(KeyboardTest, CodesAndTextsWithTheEnhancedService) {
    const KeyCase cases[] = {
        {"Enter", {0x1C, 0x0D}, 13, "\r"},
        {"Esc", {0x01, 0x1B}, 27, "\x1b"},
        {"Tab", {0x0F, 0x09}, 9, "\t"},
        {"Backspace", {0x0E, 0x08}, 8, "\b"},
        {"Space", {0x39, 0x20}, 32, " "},
        {"a", {0x1E, 'a'}, 97, "a"},
        {"Shift+Tab", {0x0F, 0x00}, 271, Extended(0x0F)},
        {"F4", {0x3E, 0x00}, 318, Extended(0x3E)},
        {"grey Up", {0x48, 0xE0}, 328, Extended(0x48)},
        {"keypad Up", {0x48, 0x00}, 328, Extended(0x48)},
        {"grey Del", {0x53, 0xE0}, 339, Extended(0x53)},
        {"keypad Enter", {0xE0, 0x0D}, 13, "\r"},
        {"Alt+224 on the keypad", {0x00, 0xE0}, 256, std::string(2, '\0')},
        {"Alt+Up", {0x98, 0x00, true}, 408, Extended(0x98)},
        {"Alt+Down", {0xA0, 0x00, true}, 416, Extended(0xA0)},
        {"F12", {0x86, 0x00, true}, 390, Extended(0x86)},
        {"Alt+Q", {0x10, 0x00}, 272, Extended(0x10)},
    };
    Detect();
    EXPECT_EQ(general::General().getKey.enhanced, -1);
    for (const KeyCase& c : cases) {
        ASSERT_TRUE(PushKey(c.key));
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(general::General().getKey.lastScan, c.key.scan) << c.what;
        EXPECT_EQ(general::General().getKey.lastChar, c.key.ch) << c.what;
    }
}

TEST_F(KeyboardTest, CodesAndTextsWithThePlainRead) {
    // Without the enhanced service the grey prefix turns into 0, and keys
    // that only the enhanced service gives never arrive.
    const KeyCase cases[] = {
        {"Enter", {0x1C, 0x0D}, 13, "\r"},
        {"Shift+Tab", {0x0F, 0x00}, 271, Extended(0x0F)},
        {"grey Up", {0x48, 0xE0}, 328, Extended(0x48)},
        {"keypad Up", {0x48, 0x00}, 328, Extended(0x48)},
        {"keypad Enter", {0xE0, 0x0D}, 13, "\r"},
        {"character 224", {0x00, 0xE0}, 224, "\xE0"},
        {"Alt+0", {0x81, 0x00}, 385, Extended(0x81)},
    };
    StartWith(false);
    Detect();
    EXPECT_EQ(general::General().getKey.detected, -1);
    EXPECT_EQ(general::General().getKey.enhanced, 0);
    for (const KeyCase& c : cases) {
        ASSERT_TRUE(PushKey(c.key));
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    ASSERT_TRUE(PushKey({0x98, 0x00, true}));   // Alt+Up
    std::string text = "x";
    int16_t code = -1;
    general::GetKey(text, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "");
}

TEST_F(KeyboardTest, KeysBeforeTheFirstGetKeyAreLostLaterOnesKeepTheirOrder) {
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "plain");
        StartWith(enhanced);
        PushKey({0x1E, 'a'});
        std::string text;
        int16_t code = -1;
        general::GetKey(text, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(text, "");
        // Typed while the program was busy: each one comes back, in order.
        PushKey({0x30, 'b'});
        PushKey({0x2E, 'c'});
        PushKey({0x1C, 0x0D});
        for (int expected : {int{'b'}, int{'c'}, 13, 0}) {
            general::GetKey(text, code);
            EXPECT_EQ(code, expected);
        }
        EXPECT_EQ(general::General().getKey.enhanced, enhanced ? -1 : 0);
    }
}

// A host that puts keystrokes into the buffer when the detection's first
// plain read finds it empty, so that they sit there during the detection.
struct FillingHost : platform::Host {
    std::vector<KeyStroke> keys;
    bool done = false;
    void KeyCheckFoundEmpty() override {
        if (done) return;
        done = true;
        for (const KeyStroke& k : keys) PushKey(k);
    }
    void WaitForKey() override { platform::EndProgram(platform::cExitScriptEnded); }
};

// The plain BIOS read gives the grey keypad keys the scan codes of their
// main-keyboard twins; only the enhanced read keeps E0h.
TEST_F(KeyboardTest, PlainReadGivesGreyKeypadKeysTheirMainScanCodes) {
    struct Case { const char* what; KeyStroke key; uint16_t plain; uint16_t enhanced; } cases[] = {
        {"keypad Enter", {0xE0, 0x0D}, 0x1C0D, 0xE00D},
        {"Ctrl+keypad Enter", {0xE0, 0x0A}, 0x1C0A, 0xE00A},
        {"keypad /", {0xE0, 0x2F}, 0x352F, 0xE02F},
        {"grey Up", {0x48, 0xE0}, 0x4800, 0x48E0},
    };
    for (const Case& c : cases) {
        for (uint16_t service : {uint16_t{0x0000}, uint16_t{0x1000}}) {
            ASSERT_TRUE(PushKey(c.key));
            platform::Registers r;
            r.ax = service;
            platform::Interrupt(0x16, r);
            EXPECT_EQ(r.ax, service == 0 ? c.plain : c.enhanced) << c.what << " service " << service;
        }
    }
}

TEST_F(KeyboardTest, AFullBufferAtDetectionFallsBackToThePlainRead) {
    FillingHost host;
    for (int i = 0; i < platform::cTypeAhead; ++i) host.keys.push_back({0x1E, 'a'});
    platform::SetHost(&host);
    std::string text;
    int16_t code = 0;
    general::GetKey(text, code);
    platform::SetHost(nullptr);
    EXPECT_EQ(general::General().getKey.detected, -1);
    EXPECT_EQ(general::General().getKey.enhanced, 0);
    EXPECT_EQ(code, 'a');   // the plain read took the first of them
}

TEST_F(KeyboardTest, OtherKeysMetDuringTheDetectionAreDiscarded) {
    FillingHost host;
    // Enhanced-only keys survive the plain discard; 14 of them leave room
    // for the test keystroke, found on the fifteenth read.
    for (int i = 0; i < platform::cTypeAhead - 1; ++i) host.keys.push_back({0x98, 0x00, true});
    platform::SetHost(&host);
    std::string text;
    int16_t code = -1;
    general::GetKey(text, code);
    platform::SetHost(nullptr);
    EXPECT_EQ(general::General().getKey.enhanced, -1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(platform::CurrentMachine().keys.empty());
}

TEST_F(KeyboardTest, PeekKeyLeavesTheKeyForGetKey) {
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "plain");
        StartWith(enhanced);
        std::string text;
        int16_t code = -1;
        Detect();
        general::PeekKey(text, code);   // its own detection, nothing waiting
        EXPECT_EQ(code, 0);
        EXPECT_EQ(general::General().peekKey.enhanced, enhanced ? -1 : 0);
        PushKey({0x48, 0xE0});   // grey Up
        for (int i = 0; i < 2; ++i) {
            general::PeekKey(text, code);
            EXPECT_EQ(code, 328);
            EXPECT_EQ(text, Extended(0x48));
        }
        general::GetKey(text, code);
        EXPECT_EQ(code, 328);
        general::PeekKey(text, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(text, "");
    }
}

TEST(AltKeyCodeTest, HotKeyTable) {
    struct Case { const char* text; int16_t code; } cases[] = {
        {"q", 272}, {"Q", 272}, {"p", 281}, {"a", 286}, {"L", 294}, {"z", 300}, {"M", 306},
        {"1", 376}, {"9", 384}, {"0", 385}, {"v", 303},
        // No hot key: a code that no key gives (and not 0, which means "no key").
        {"", -1}, {"!", -1}, {"&", -1}, {"-", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(general::AltKeyCode(c.text), c.code) << '"' << c.text << '"';
}

TEST_F(KeyboardTest, AltKeyCodeMatchesWhatTheKeyboardGives) {
    Detect();
    for (char c : std::string("1234567890QWERTYUIOPASDFGHJKLZXCVBNM")) {
        KeyStroke key;
        ASSERT_TRUE(platform::KeyForName(std::string("Alt+") + c, key)) << c;
        PushKey(key);
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
        EXPECT_EQ(code, general::AltKeyCode(std::string(1, c))) << c;
        EXPECT_EQ(code, general::AltKeyCode(std::string(1, static_cast<char>(std::tolower(c))))) << c;
    }
}

TEST_F(KeyboardTest, StuffKeyAndTheEnhancedPrimitives) {
    int16_t failed = 7;
    general::StuffKey(0x1C, 13, failed);
    EXPECT_EQ(failed, 7);   // success leaves the flag alone
    int16_t available = 0, scan = 0, ch = 0;
    for (int i = 0; i < 2; ++i) {   // looking does not remove
        general::CheckEnhancedKey(available, scan, ch);
        EXPECT_EQ(available, -1);
        EXPECT_EQ(scan, 0x1C);
        EXPECT_EQ(ch, 13);
    }
    general::ReadEnhancedKey(scan, ch);
    EXPECT_EQ(scan, 0x1C);
    EXPECT_EQ(ch, 13);
    available = scan = ch = 5;
    general::CheckEnhancedKey(available, scan, ch);
    EXPECT_EQ(available, 0);
    EXPECT_EQ(scan, 0);
    EXPECT_EQ(ch, 0);

    for (int i = 0; i < platform::cTypeAhead; ++i) {
        failed = 0;
        general::StuffKey(0x1E, 'a', failed);
        EXPECT_EQ(failed, 0) << i;
    }
    general::StuffKey(0x1E, 'a', failed);   // the sixteenth does not fit
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(platform::CurrentMachine().keys.size(), static_cast<size_t>(platform::cTypeAhead));
}

TEST_F(KeyboardTest, StuffedKeyComesBackThroughGetKey) {
    Detect();
    int16_t failed = 0;
    general::StuffKey(0x1C, 13, failed);   // what the list box pushes after a double click
    std::string text;
    int16_t code = 0;
    general::GetKey(text, code);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(text, "\r");
}

TEST_F(KeyboardTest, ShiftAndCtrlFromTheFlagByte) {
    struct Case { uint8_t flags; int16_t shift, ctrl; } cases[] = {
        {0x00, 0, 0}, {0x01, -1, 0}, {0x02, -1, 0}, {0x03, -1, 0}, {0x04, 0, -1},
        {0x07, -1, -1}, {0x08, 0, 0}, {0xF8, 0, 0}, {0xFC, 0, -1},
    };
    for (const auto& c : cases) {
        platform::PokeByte(0x40, 0x17, c.flags);
        EXPECT_EQ(general::ShiftKeyDown(), c.shift) << int{c.flags};
        EXPECT_EQ(general::CtrlKeyDown(), c.ctrl) << int{c.flags};
    }
}

TEST_F(KeyboardTest, PressAnyKeyWritesItsLineAndWaitsForAKey) {
    std::string out;
    const int status = testing_support::RunScript("snapshot\nkey x\n", [] {
        platform::Locate(3, 5);
        platform::PrintText("before");
        general::PressAnyKey("exit");
        platform::PrintText("|after");
    }, out);
    EXPECT_EQ(status, platform::cExitNormal);
    // The snapshot was taken while it waited: the prompt on a new line.
    ASSERT_GE(out.size(), 81u * 4);
    EXPECT_EQ(out.substr(81 * 3, 81), std::string("Press any key to exit...") + std::string(56, ' ') + "\n");
    EXPECT_EQ(testing_support::ScreenRow(4), "Press any key to exit...|after" + std::string(50, ' '));
    EXPECT_TRUE(platform::CurrentMachine().keys.empty());   // the key was consumed
}

TEST_F(KeyboardTest, PressAnyKeyEndsAtOnceForAWaitingKey) {
    PushKey({0x39, ' '});
    general::PressAnyKey("go on");
    EXPECT_TRUE(platform::CurrentMachine().keys.empty());
    EXPECT_EQ(testing_support::ScreenRow(2).substr(0, 23), "Press any key to go on.");
}

}  // namespace
