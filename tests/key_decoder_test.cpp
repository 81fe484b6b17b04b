// Terminal bytes to BIOS keystrokes and mouse reports, and the mouse queue.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::KeyDecoder;
using platform::KeyStroke;
using platform::MouseQueue;
using platform::MouseReport;
using platform::MouseSample;
using platform::TerminalEvent;

// Keystrokes as "SSCC" (scan, character in hex), '*' after an enhanced-only one.
std::string Keys(const std::vector<TerminalEvent>& events) {
    std::string out;
    for (const TerminalEvent& e : events) {
        // snprintf cuts longer text off at 15 characters; the longest expected entry,
        // "mP0,120,300", needs 11.
        char text[16];
        // A mouse event is written as 'm', an action letter, then button, row and column. The
        // letter is picked by the enumerator's value, so "PRMW" depends on Press, Release, Motion
        // and Wheel being 0 to 3 in that order.
        if (e.kind == TerminalEvent::Kind::Key)
            std::snprintf(text, sizeof text, "%02X%02X%s", e.key.scan, e.key.ch, e.key.enhancedOnly ? "*" : "");
        else
            std::snprintf(text, sizeof text, "m%c%d,%d,%d",
                          "PRMW"[static_cast<int>(e.mouse.action)], e.mouse.button, e.mouse.row, e.mouse.col);
        // The separator goes in only between entries, so no events at all give an empty string, as
        // the case of a character without a code expects.
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}

// Feeds everything as one read to a fresh decoder. The flush is part of the result: without it a
// trailing Esc, or an ESC [ with nothing after it, would stay pending and be missing from the
// string.
std::string DecodeAll(const std::string& bytes) {
    KeyDecoder d;
    std::vector<TerminalEvent> events;
    d.Feed(bytes, events);
    d.Flush(events);
    return Keys(events);
}

struct Case {
    const char* what;
    // Some literals are split, as in "\x1b" "1", because a hexadecimal escape takes in every hex
    // digit that follows; written together, the 1 would become part of the escape.
    std::string bytes;
    // In the notation of Keys(). Up is "48E0", scan 48h with character E0h; e acute arrives as C3h
    // A9h and becomes "0082", its code in page 437 with scan 0.
    const char* keys;
};

// The number after the semicolon in a key sequence is the modifier: 2 Shift, 3 Alt, 5 Ctrl, 9
// Meta, so ESC [1;5D is Ctrl+Left. SGR mouse reports give the column before the row, the reverse
// of Keys(): <0;10;5M becomes "mP0,5,10". Their button number also carries flags: 16 for Ctrl, 32
// for motion, 64 for the wheel. Legacy reports add 32 to each value, and their release code, 35 -
// 32 = 3, does not tell which button it was, hence -1.
const Case cCases[] = {
    // Plain characters and control keys.
    {"letter", "a", "1E61"},
    {"capital", "Q", "1051"},
    {"digit", "0", "0B30"},
    {"space", " ", "3920"},
    {"Enter", "\r", "1C0D"},
    {"Ctrl+Enter", "\n", "1C0A"},
    {"Tab", "\t", "0F09"},
    {"Backspace (DEL)", "\x7f", "0E08"},
    {"Backspace (BS)", "\x08", "0E08"},
    {"Ctrl+A", "\x01", "1E01"},
    {"Ctrl+Z", "\x1a", "2C1A"},
    {"lone Esc", "\x1b", "011B"},
    {"two Esc", "\x1b\x1b", "011B 011B"},
    // xterm and tmux cursor and editing keys.
    {"Up", "\x1b[A", "48E0"},
    {"Up (application mode)", "\x1bOA", "48E0"},
    {"Down", "\x1b[B", "50E0"},
    {"Right", "\x1b[C", "4DE0"},
    {"Left", "\x1b[D", "4BE0"},
    {"Home", "\x1b[H", "47E0"},
    {"End", "\x1b[F", "4FE0"},
    {"Home (tmux)", "\x1b[1~", "47E0"},
    {"End (tmux)", "\x1b[4~", "4FE0"},
    {"Home (rxvt)", "\x1b[7~", "47E0"},
    {"End (rxvt)", "\x1b[8~", "4FE0"},
    {"Ins", "\x1b[2~", "52E0"},
    {"Del", "\x1b[3~", "53E0"},
    {"PgUp", "\x1b[5~", "49E0"},
    {"PgDn", "\x1b[6~", "51E0"},
    {"Shift+Tab", "\x1b[Z", "0F00"},
    {"Alt+Up", "\x1b[1;3A", "9800*"},
    {"Alt+Down", "\x1b[1;3B", "A000*"},
    {"Alt+Up (rxvt)", "\x1b\x1b[A", "9800*"},
    {"Alt+Down (rxvt)", "\x1b\x1b[B", "A000*"},
    {"Meta+Up", "\x1b[1;9A", "9800*"},
    {"Ctrl+Left", "\x1b[1;5D", "73E0"},
    {"Ctrl+Up", "\x1b[1;5A", "8DE0*"},
    {"Shift+Up", "\x1b[1;2A", "48E0"},
    {"Ctrl+PgDn", "\x1b[6;5~", "76E0"},
    {"Ctrl+Home (rxvt)", "\x1b[7^", "77E0"},
    {"Shift+Del (rxvt)", "\x1b[3$", "53E0"},
    {"Shift+Up (rxvt)", "\x1b[a", "48E0"},
    {"Ctrl+Up (rxvt)", "\x1bOa", "8DE0*"},
    {"keypad 5", "\x1b[E", "4C00*"},
    // Function keys of xterm, rxvt and the Linux console.
    {"F1", "\x1bOP", "3B00"},
    {"F2", "\x1bOQ", "3C00"},
    {"F3", "\x1bOR", "3D00"},
    {"F4", "\x1bOS", "3E00"},
    {"F1 (rxvt)", "\x1b[11~", "3B00"},
    {"F4 (rxvt)", "\x1b[14~", "3E00"},
    {"F1 (Linux console)", "\x1b[[A", "3B00"},
    {"F5 (Linux console)", "\x1b[[E", "3F00"},
    {"F5", "\x1b[15~", "3F00"},
    {"F6", "\x1b[17~", "4000"},
    {"F10", "\x1b[21~", "4400"},
    {"F11", "\x1b[23~", "8500*"},
    {"F12", "\x1b[24~", "8600*"},
    {"Shift+F1", "\x1b[1;2P", "5400"},
    {"Ctrl+F4", "\x1b[1;5S", "6100"},
    {"Alt+F4", "\x1b[1;3S", "6B00"},
    {"Alt+F10", "\x1b[21;3~", "7100"},
    {"Shift+F12", "\x1b[24;2~", "8800*"},
    {"Shift+F1 (old xterm)", "\x1bO2P", "5400"},
    // Alt with letters, digits and other keys (ESC prefix, mode 1036).
    {"Alt+V", "\x1bv", "2F00"},
    {"Alt+Shift+V", "\x1bV", "2F00"},
    {"Alt+Q", "\x1bq", "1000"},
    {"Alt+M", "\x1bm", "3200"},
    {"Alt+1", "\x1b" "1", "7800"},
    {"Alt+0", "\x1b" "0", "8100"},
    {"Alt+-", "\x1b-", "8200"},
    {"Alt+[ alone", "\x1b[", "1A00*"},
    {"Alt+O alone", "\x1bO", "1800"},
    {"Alt+Enter", "\x1b\r", "1C00*"},
    {"Alt+Backspace", "\x1b\x7f", "0E00*"},
    // The keypad in application mode.
    {"keypad Enter", "\x1bOM", "E00D"},
    {"keypad /", "\x1bOo", "E02F"},
    {"keypad *", "\x1bOj", "372A"},
    {"keypad 7", "\x1bOw", "4737"},
    // Code page 437 from UTF-8.
    {"e acute", "\xc3\xa9", "0082"},
    {"box corner", "\xe2\x95\x94", "00C9"},
    {"no such character", "\xe2\x82\xac", ""},
    {"stray continuation byte", "\x80" "a", "1E61"},
    // Several keys in one read.
    {"sequence run", "a\x1b[Ab", "1E61 48E0 3062"},
    {"replies are ignored", "\x1b[?1;2c" "a", "1E61"},
    // Mouse reports.
    {"SGR press", "\x1b[<0;10;5M", "mP0,5,10"},
    {"SGR release", "\x1b[<0;10;5m", "mR0,5,10"},
    {"SGR drag", "\x1b[<32;11;5M", "mM0,5,11"},
    {"SGR right press", "\x1b[<2;1;1M", "mP2,1,1"},
    {"SGR wheel", "\x1b[<64;3;4M", "mW0,4,3"},
    {"SGR with Ctrl", "\x1b[<16;3;4M", "mP0,4,3"},
    {"SGR large cell", "\x1b[<0;300;120M", "mP0,120,300"},
    {"legacy press", std::string("\x1b[M") + char(32) + char(33 + 9) + char(33 + 4), "mP0,5,10"},
    {"legacy release", std::string("\x1b[M") + char(35) + char(33) + char(33), "mR-1,1,1"},
    {"press, release, press in one read", "\x1b[<0;2;3M\x1b[<0;2;3m\x1b[<0;2;3M", "mP0,3,2 mR0,3,2 mP0,3,2"},
};

TEST(KeyDecoder, TerminalSequencesGiveBiosKeystrokes) {
    for (const Case& c : cCases) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.what;
}

// A sequence split over several reads comes out once, when it is complete.
TEST(KeyDecoder, SequencesSplitOverReadsWaitForTheirEnd) {
    for (const Case& c : cCases) {
        // A single byte cannot be split, so such cases would only repeat the test above.
        if (c.bytes.size() < 2) continue;
        KeyDecoder d;
        std::vector<TerminalEvent> events;
        // No flush between the bytes: it would turn the leading ESC into a key of its own and the
        // rest into plain characters.
        for (char byte : c.bytes) d.Feed(std::string(1, byte), events);
        d.Flush(events);
        EXPECT_EQ(Keys(events), c.keys) << c.what;
    }
}

TEST(KeyDecoder, LoneEscWaitsOnlyForTheFlush) {
    KeyDecoder d;
    std::vector<TerminalEvent> events;
    d.Feed("\x1b", events);
    // An ESC may be the start of a longer sequence, so it is held back and not reported until the
    // caller flushes.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(d.Pending());
    d.Flush(events);
    EXPECT_EQ(Keys(events), "011B");
    EXPECT_FALSE(d.Pending());
    // What follows later is a key of its own, not Alt.
    d.Feed("v", events);
    // Feed and Flush append to the vector, so the earlier Esc is still listed. 2F76 is a plain v;
    // had the ESC still been remembered, this would be Alt+V, 2F00.
    EXPECT_EQ(Keys(events), "011B 2F76");
}

TEST(KeyDecoder, CutOffSequenceIsDroppedAtTheFlush) {
    KeyDecoder d;
    std::vector<TerminalEvent> events;
    // Unlike a bare ESC [, which a flush turns into Alt+[, this one already has parameters and can
    // be no key. The flush discards it whole, so neither its characters nor an Alt reach the x
    // that follows.
    d.Feed("\x1b[1;", events);
    d.Flush(events);
    d.Feed("x", events);
    EXPECT_EQ(Keys(events), "2D78");
}

TEST(KeyDecoder, TerminfoSequencesComeFirst) {
    KeyDecoder d;
    // The fields are scan, character and the enhanced-only flag, so this prints as "3B00".
    d.AddSequence("\x1b[200z", KeyStroke{0x3B, 0, false});
    std::vector<TerminalEvent> events;
    // The start of an added sequence has to be held back like that of a built-in one, or its end
    // would come out as plain characters.
    d.Feed("\x1b[20", events);
    EXPECT_TRUE(events.empty());
    // One read finishes the added sequence and brings a built-in one behind it, showing that added
    // sequences do not replace the others.
    d.Feed("0z\x1b[A", events);
    EXPECT_EQ(Keys(events), "3B00 48E0");
}

// Random bytes, fed in random pieces, never crash or hang the decoder, and
// it always ends with nothing left over after a flush.
TEST(KeyDecoder, RandomBytesNeverBreakIt) {
    // The fixed seed makes a failure repeatable. The standard fixes the output of mt19937 but not
    // that of the distributions, so plain remainders keep the bytes the same with every library.
    std::mt19937 random(20261222);
    // Bytes that begin, continue or end escape sequences and UTF-8 characters; evenly random bytes
    // would rarely get far into either.
    const std::string alphabet = "\x1b[O;<0123456789~^$@ABCDHFPQRSZMmabcdEjkopy\x7f\r\t\x80\xc3\xa9\xe2\x95";
    for (int round = 0; round < 2000; ++round) {
        KeyDecoder d;
        std::vector<TerminalEvent> events;
        std::string piece;
        // 0 to 199 bytes; a length of 0 also tries an empty read.
        int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            // Three bytes in four come from the alphabet, the fourth may be any value from 0 to
            // 255.
            piece += random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
            // Cuts the input after about every seventh byte, so the cuts fall inside sequences as
            // well as between them.
            if (random() % 7 == 0) {
                d.Feed(piece, events);
                piece.clear();
            }
        }
        d.Feed(piece, events);
        d.Flush(events);
        ASSERT_FALSE(d.Pending());
        for (const TerminalEvent& e : events)
            if (e.kind == TerminalEvent::Kind::Mouse) {
                // Broken reports must not give negative cells. A legacy coordinate is a byte less
                // 32, so an ESC (27) in its place would come to -5.
                ASSERT_GE(e.mouse.row, 0);
                ASSERT_GE(e.mouse.col, 0);
            }
    }
}

// ---------------------------------------------------------------- mouse queue

MouseReport Report(MouseReport::Action action, int row, int col, int button = 0) {
    MouseReport r;
    r.action = action;
    r.row = row;
    r.col = col;
    // Button 0 is the left one and ends up in bit 0 of a sample's buttons; button 2 is the right
    // one and ends up in bit 1.
    r.button = button;
    return r;
}

// Runs passes of a program loop (one empty key check each) and returns the
// state the driver shows in each pass.
std::vector<MouseSample> Passes(MouseQueue& q, int passes) {
    std::vector<MouseSample> seen;
    // The state before anything is taken from the queue, so the first entry returned is the old
    // state and not the first report.
    MouseSample driver = q.Current();
    for (int i = 0; i < passes; ++i) {
        seen.push_back(driver);
        // PassSeen comes before Take, as a state has to be seen by a pass before the next one can
        // be due. Take's result is ignored: when nothing is due, driver is expected to keep its
        // state and is recorded again.
        q.PassSeen();
        q.Take(driver);
    }
    return seen;
}

TEST(MouseQueue, FastDoubleClickReachesTheProgramStateByState) {
    MouseQueue q;
    using A = MouseReport::Action;
    // All four reports arrive in one read.
    q.Report(Report(A::Press, 3, 10));
    q.Report(Report(A::Release, 3, 10));
    q.Report(Report(A::Press, 3, 10));
    q.Report(Report(A::Release, 3, 10));
    MouseSample first;
    ASSERT_TRUE(q.Take(first));   // after a quiet spell the first state is due at once
    EXPECT_EQ(first.buttons, 1);
    // Cells count from 1 and are 8 units wide and high: column 10 gives (10 - 1) * 8 = 72 and row
    // 3 gives (3 - 1) * 8 = 16.
    EXPECT_EQ(first.x, 72);
    EXPECT_EQ(first.y, 16);
    std::vector<int> buttons;
    MouseSample driver = first;
    // With two passes to a state the three remaining changes take six passes; twelve leave room,
    // so the exact pace is not tested here.
    for (int pass = 0; pass < 12; ++pass) {
        // Notes changes only, however many passes a state lasts.
        if (buttons.empty() || buttons.back() != driver.buttons) buttons.push_back(driver.buttons);
        q.PassSeen();
        q.Take(driver);
    }
    EXPECT_EQ(buttons, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_FALSE(q.Waiting());
}

TEST(MouseQueue, EveryStateIsHeldForAWholePass) {
    MouseQueue q;
    using A = MouseReport::Action;
    MouseSample s;
    q.Report(Report(A::Press, 1, 1));
    ASSERT_TRUE(q.Take(s));
    q.Report(Report(A::Release, 1, 1));
    EXPECT_FALSE(q.Take(s));   // the press has not been through a pass yet
    q.PassSeen();
    // The first PassSeen may end a pass that had begun before the press was taken. Only the second
    // one closes a pass that saw the press from start to end.
    EXPECT_FALSE(q.Take(s));
    q.PassSeen();
    ASSERT_TRUE(q.Take(s));
    EXPECT_EQ(s.buttons, 0);
}

TEST(MouseQueue, DragKeepsThePressCellAndMergesMotion) {
    MouseQueue q;
    using A = MouseReport::Action;
    q.Report(Report(A::Press, 5, 5));
    // 25 motion reports with the button down. Merging keeps just the newest, so a long drag does
    // not lag behind, but the press must keep its own cell or the drag would start in the wrong
    // place.
    for (int col = 6; col <= 30; ++col) q.Report(Report(A::Motion, 5, col));
    q.Report(Report(A::Release, 5, 30));
    std::vector<MouseSample> seen = Passes(q, 12);
    // press at 5,5, then one merged drag state at column 30, then the release
    MouseSample press{32, 32, 1}, drag{29 * 8, 32, 1}, release{29 * 8, 32, 0};
    std::vector<MouseSample> distinct;
    // Drops repeats of the state before. Entry 0 is the state from before the press, so the press
    // is entry 1.
    for (const MouseSample& s : seen)
        if (distinct.empty() || !(distinct.back() == s)) distinct.push_back(s);
    // Guards the indexing below; a failed EXPECT would go on and read past the end.
    ASSERT_GE(distinct.size(), 4u);
    EXPECT_EQ(distinct[1], press);
    EXPECT_EQ(distinct[2], drag);
    EXPECT_EQ(distinct[3], release);
}

TEST(MouseQueue, PositionsStayInTheDriversGridAndWheelIsIgnored) {
    MouseQueue q;
    using A = MouseReport::Action;
    MouseSample s;
    q.Report(Report(A::Motion, 200, 300));
    ASSERT_TRUE(q.Take(s));
    // Column 300 would be (300 - 1) * 8 = 2392 and row 200 would be 1592; both are limited to the
    // last unit of a 640 by 200 grid.
    EXPECT_EQ(s.x, 639);
    EXPECT_EQ(s.y, 199);
    q.Report(Report(A::Wheel, 1, 1));
    EXPECT_FALSE(q.Waiting());
    q.Report(Report(A::Press, 1, 1, 2));   // right button: bit 1
    // The motion state taken above has to be held for its two passes before the press is due.
    q.PassSeen();
    q.PassSeen();
    ASSERT_TRUE(q.Take(s));
    EXPECT_EQ(s.buttons, 2);
    EXPECT_EQ(s.x, 0);
}

}  // namespace
