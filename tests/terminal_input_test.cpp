// The input side of the terminal front end, fed through a pipe in place of
// the terminal: keystrokes into the type-ahead buffer (held back while it is
// full), mouse states into the driver one pass at a time, end of input.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal.h"
#include "tests/support/fixture.h"

namespace {

class TerminalInputTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_EQ(::pipe(fds_), 0);
    }
    void TearDown() override {
        if (fds_[0] >= 0) ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The type-ahead buffer as "SSCC" words.
    static std::string Buffer() {
        std::string out;
        for (const platform::KeyStroke& k : platform::CurrentMachine().keys) {
            char text[8];
            std::snprintf(text, sizeof text, "%s%02X%02X", out.empty() ? "" : " ", k.scan, k.ch);
            out += text;
        }
        return out;
    }
    int fds_[2] = {-1, -1};
};

TEST_F(TerminalInputTest, KeysGoIntoTheTypeAheadBufferInOrder) {
    platform::TerminalInput input(fds_[0]);
    Type("a\x1b[A\x1b[1;3B\r");
    ASSERT_TRUE(input.Poll(100));
    EXPECT_EQ(Buffer(), "1E61 48E0 A000 1C0D");
}

TEST_F(TerminalInputTest, KeysBeyondAFullBufferWaitTheirTurn) {
    platform::TerminalInput input(fds_[0]);
    Type("abcdefghijklmnopqrst");   // 20 keys, the buffer holds 15
    ASSERT_TRUE(input.Poll(100));
    auto& keys = platform::CurrentMachine().keys;
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_TRUE(input.HasKeys());
    EXPECT_EQ(keys.back().ch, 'o');
    for (int i = 0; i < 10; ++i) keys.pop_front();   // the program reads ten
    input.DeliverKeys();
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.front().ch, 'k');
    EXPECT_EQ(keys.back().ch, 't');
    EXPECT_FALSE(input.HasKeys());
}

TEST_F(TerminalInputTest, LoneEscComesAfterTheEscapeDelay) {
    platform::TerminalInput input(fds_[0]);
    Type("\x1b");
    ASSERT_TRUE(input.Poll(0));
    EXPECT_EQ(Buffer(), "") << "an ESC alone may still begin a sequence";
    EXPECT_GE(input.EscapeWaitMs(), 0);
    // A long wait is cut short by the escape delay.
    ASSERT_TRUE(input.Poll(5000));
    EXPECT_EQ(Buffer(), "011B");
    EXPECT_EQ(input.EscapeWaitMs(), -1);
}

TEST_F(TerminalInputTest, PressAndReleaseInOneReadAreHeldForAPassEach) {
    platform::TerminalInput input(fds_[0]);
    auto& mouse = platform::CurrentMachine().mouse;
    Type("\x1b[<0;11;4M\x1b[<0;11;4m");
    ASSERT_TRUE(input.Poll(100));
    input.DeliverMouse();
    EXPECT_EQ(mouse.buttons, 1);
    EXPECT_EQ(mouse.x, 80);
    EXPECT_EQ(mouse.y, 24);
    EXPECT_TRUE(input.Busy()) << "the release is queued";
    input.PassSeen();
    input.DeliverMouse();
    EXPECT_EQ(mouse.buttons, 1) << "held until a whole pass has seen it";
    input.PassSeen();
    input.DeliverMouse();
    EXPECT_EQ(mouse.buttons, 0);
    EXPECT_FALSE(input.Busy());
}

TEST_F(TerminalInputTest, EndOfInputIsAHangUp) {
    platform::TerminalInput input(fds_[0]);
    Type("x");
    ::close(fds_[1]);
    fds_[1] = -1;
    ASSERT_TRUE(input.Poll(100));
    EXPECT_EQ(Buffer(), "2D78");
    EXPECT_FALSE(input.Poll(100));
}

}  // namespace
