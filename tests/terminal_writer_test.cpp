// The terminal screen writer: colours for each kind of terminal, only the
// changed cells sent, the mouse cursor drawn with the driver's masks.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal.h"
#include "tests/support/fixture.h"

namespace {

using platform::ColorDepth;
using platform::ScreenFrame;
using platform::ScreenWriter;

TEST(TerminalColors, DepthFollowsTheTerminal) {
    struct Case { const char* colorterm; const char* term; int colors; ColorDepth want; };
    const Case cases[] = {
        {"truecolor", "xterm-256color", 256, ColorDepth::TrueColor},
        {"24bit", "xterm", 8, ColorDepth::TrueColor},
        {nullptr, "xterm-direct", 16777216, ColorDepth::TrueColor},
        {nullptr, "xterm-256color", 256, ColorDepth::Palette256},
        {nullptr, "tmux-256color", 256, ColorDepth::Palette256},
        {nullptr, "rxvt-16color", 16, ColorDepth::Ansi16},
        {nullptr, "xterm", 8, ColorDepth::Ansi16},
        {nullptr, "linux", 8, ColorDepth::Ansi8},
        {"", "vt100", 0, ColorDepth::Ansi8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ChooseColorDepth(c.colorterm, c.term, c.colors), c.want) << c.term;
}

TEST(TerminalColors, SgrForEachDepth) {
    struct Case { uint8_t attr; bool blink; int previous; ColorDepth depth; const char* want; };
    const Case cases[] = {
        // white on blue, from an unknown state
        {0x1F, false, -1, ColorDepth::TrueColor, "\x1b[0;38;2;255;255;255;48;2;0;0;170m"},
        {0x1F, false, -1, ColorDepth::Palette256, "\x1b[0;38;5;231;48;5;19m"},
        {0x1F, false, -1, ColorDepth::Ansi16, "\x1b[0;97;44m"},
        {0x1F, false, -1, ColorDepth::Ansi8, "\x1b[0;1;37;44m"},
        // brown and dark grey are the VGA's own
        {0x86, false, -1, ColorDepth::TrueColor, "\x1b[0;38;2;170;85;0;48;2;85;85;85m"},
        // bright background without blinking; with blinking it blinks instead
        {0xE1, false, -1, ColorDepth::Ansi16, "\x1b[0;34;103m"},
        {0xE1, true, -1, ColorDepth::Ansi16, "\x1b[0;34;43;5m"},
        {0xE1, false, -1, ColorDepth::Ansi8, "\x1b[0;5;34;43m"},
        // only what differs from the terminal's state is sent
        {0x1E, false, 0x1F, ColorDepth::Ansi16, "\x1b[93m"},
        {0x4F, false, 0x1F, ColorDepth::Ansi16, "\x1b[41m"},
        {0x1F, false, 0x1F, ColorDepth::TrueColor, ""},
        {0x1F, false, 0x1F, ColorDepth::Ansi8, ""},
        {0x17, false, 0x1F, ColorDepth::Ansi8, "\x1b[0;37;44m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SgrFor(c.attr, c.blink, c.previous, c.blink, c.depth), c.want)
            << "attr " << int(c.attr) << " depth " << int(c.depth);
}

ScreenFrame Filled(uint8_t ch, uint8_t attr) {
    ScreenFrame f;
    f.ch.fill(ch);
    f.attr.fill(attr);
    return f;
}

TEST(ScreenWriter, FirstUpdateDrawsEverythingThenOnlyChanges) {
    ScreenWriter w(ColorDepth::Palette256);
    ScreenFrame f = Filled(' ', 0x1F);
    f.ch[0] = 0xC9;   // a double frame corner
    std::string out;
    w.Update(f, out);
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(out.find("╔"), std::string::npos);
    EXPECT_LT(out.size(), 2000u + 25 * 8 + 64) << "one glyph per cell, one move per row";

    out.clear();
    w.Update(f, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing sent";

    // One cell in the middle, with a new colour.
    f.ch[12 * 80 + 39] = 'A';
    f.attr[12 * 80 + 39] = 0x4E;
    out.clear();
    w.Update(f, out);
    EXPECT_EQ(out, "\x1b[13;40H\x1b[38;5;227;48;5;124mA");
    EXPECT_LT(out.size(), 100u);

    // Two cells close together on one row: a short forward step between them.
    f.ch[12 * 80 + 41] = 'B';
    f.ch[12 * 80 + 39] = 'C';
    out.clear();
    w.Update(f, out);
    EXPECT_EQ(out, "\x1b[13;40HC\x1b[C\x1b[38;5;231;48;5;19mB");
}

TEST(ScreenWriter, EndOfRowAndSymbolGlyphsPlaceTheCursorAgain) {
    ScreenWriter w(ColorDepth::Ansi16);
    ScreenFrame f = Filled(' ', 0x07);
    std::string out;
    w.Update(f, out);
    f.ch[79] = 'x';
    f.ch[80] = 'y';     // row 2, column 1: after column 80 the cursor waits to wrap
    f.ch[200] = 0x01;   // a smiley, which some terminals draw wide
    f.ch[201] = 'z';
    out.clear();
    w.Update(f, out);
    EXPECT_EQ(out, "\x1b[1;80Hx\x1b[2;1Hy\x1b[3;41H☺\x1b[3;42Hz");
}

TEST(ScreenWriter, InvalidateRedrawsAndBlinkChangeRedraws) {
    ScreenWriter w(ColorDepth::Ansi16);
    ScreenFrame f = Filled('.', 0x9F);
    std::string out;
    w.Update(f, out);
    size_t full = out.size();
    out.clear();
    w.Invalidate();
    w.Update(f, out);
    EXPECT_EQ(out.size(), full);
    out.clear();
    f.blink = true;   // the same bytes now mean blinking text on blue
    w.Update(f, out);
    EXPECT_NE(out.find("\x1b[0;97;44;5m"), std::string::npos);
}

class ComposeTest : public testing_support::MachineTest {};

TEST_F(ComposeTest, VisiblePageWithTheMouseCursorWhileShown) {
    platform::Machine& m = platform::CurrentMachine();
    platform::SetTextMode();
    platform::SetTextAttribute(0x1F);
    platform::ClearPage();
    platform::SetPages(1, -1);
    platform::SetTextAttribute(0x70);
    platform::PrintText("other page");
    platform::Registers r;
    r.ax = 0;
    platform::Interrupt(0x33, r);   // reset: cursor hidden, at 320,100
    ScreenFrame f;
    platform::ComposeFrame(m, f);
    EXPECT_EQ(f.ch[0], ' ') << "page 0 is the one shown";
    EXPECT_EQ(f.attr[12 * 80 + 40], 0x1F) << "hidden mouse cursor draws nothing";

    r.ax = 1;
    platform::Interrupt(0x33, r);
    platform::ComposeFrame(m, f);
    EXPECT_EQ(f.attr[12 * 80 + 40], (0x1F & 0x77) ^ 0x77) << "default masks invert the colours";
    EXPECT_EQ(f.ch[12 * 80 + 40], ' ');

    r.ax = 0x0A;
    r.bx = 0;
    r.cx = 0x00FF;   // screen mask: keep the character, clear the attribute
    r.dx = 0x4F18;   // cursor mask: white on red, character 18h changed in
    platform::Interrupt(0x33, r);
    platform::ComposeFrame(m, f);
    EXPECT_EQ(f.attr[12 * 80 + 40], 0x4F);
    EXPECT_EQ(f.ch[12 * 80 + 40], ' ' ^ 0x18);

    platform::SetPages(-1, 1);
    platform::ComposeFrame(m, f);
    EXPECT_EQ(f.ch[0], 'o');
    EXPECT_EQ(f.attr[0], 0x70);
}

TEST_F(ComposeTest, NoMouseCursorWithoutADriver) {
    platform::MachineConfig c;
    c.mouse = platform::MouseSetup::None;
    Start(c);
    platform::CurrentMachine().mouse.showCounter = 0;
    ScreenFrame f;
    platform::ComposeFrame(platform::CurrentMachine(), f);
    EXPECT_EQ(f.attr[12 * 80 + 40], 0x07);
}

}  // namespace
