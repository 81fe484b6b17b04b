// The virtual PC core: memory image, port bus, the BIOS and DOS answers of
// the environment checks, the text runtime, the clock, the fatal-error
// report and the headless console.
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Adapter;
using platform::MachineConfig;
using platform::Registers;
using platform::ScriptStep;
using testing_support::ScreenRow;

// Drives the virtual PC through the platform calls and compares memory, ports, registers, screen
// and clock with fixed expectations. The calls act on one current machine, so what a test does
// earlier shapes what it reads later. StartWith takes the default config, lets a small function
// change it and starts a machine from it, also in the middle of a test. The headless tests feed
// script steps to a little program; PollingProgram logs its passes in gPasses, which the test
// reads once the program has ended.
class PlatformCore : public testing_support::MachineTest {
protected:
    // The parameter is a plain function pointer, so only a lambda without captures fits. A test
    // that varies the config by a local value, as DisplayCombinationPerAdapter does, must build it
    // and call Start itself.
    void StartWith(void (*change)(MachineConfig&)) {
        MachineConfig config = Config();
        change(config);
        Start(config);
    }
    // Reads the low byte first, as the PC stores words: bytes 53h, FFh give 0xFF53. The cast of
    // offset + 1 keeps the second read inside the segment, so offset 0xFFFF takes its high byte
    // from offset 0.
    static uint16_t PeekWord(uint16_t segment, uint16_t offset) {
        return static_cast<uint16_t>(platform::PeekByte(segment, offset) |
                                     (platform::PeekByte(segment, static_cast<uint16_t>(offset + 1)) << 8));
    }
    static std::string Blank() { return std::string(80, ' '); }
};

// ---------------------------------------------------------------- memory

TEST_F(PlatformCore, InterruptVectorsAndTheBiosDataArea) {
    // A vector is four bytes, offset word before segment word, so vector 10h lies at 40h and 42h.
    // Vector 33h belongs to the mouse and is checked separately below.
    for (int v = 0; v < 256; ++v) {
        if (v == 0x33) continue;
        ASSERT_EQ(PeekWord(0, static_cast<uint16_t>(v * 4)), 0xFF53) << v;
        ASSERT_EQ(PeekWord(0, static_cast<uint16_t>(v * 4 + 2)), 0xF000) << v;
    }
    EXPECT_EQ(platform::PeekByte(0xF000, 0xFF53), 0xCF);   // a bare IRET
    // The mouse driver's vector leads to a handler that does not start with IRET.
    const uint16_t offset = PeekWord(0, 0xCC), segment = PeekWord(0, 0xCE);
    // 0xCC is 0x33 * 4. A null vector and a vector to a lone IRET both mean that no mouse driver
    // answers, so the default machine must show neither.
    EXPECT_FALSE(segment == 0 && offset == 0);
    EXPECT_NE(platform::PeekByte(segment, offset), 0xCF);
    EXPECT_EQ(platform::PeekByte(0x40, 0x49), 3);    // colour text mode
    EXPECT_EQ(platform::PeekByte(0x40, 0x4A), 80);   // columns

    // The two setups without a driver give the two forms apart: None leaves the vector at 0:0,
    // BareIret points it at a CFh byte.
    StartWith([](MachineConfig& c) { c.mouse = platform::MouseSetup::None; });
    EXPECT_EQ(PeekWord(0, 0xCC), 0);
    EXPECT_EQ(PeekWord(0, 0xCE), 0);
    StartWith([](MachineConfig& c) { c.mouse = platform::MouseSetup::BareIret; });
    EXPECT_EQ(platform::PeekByte(PeekWord(0, 0xCE), PeekWord(0, 0xCC)), 0xCF);
}

TEST_F(PlatformCore, MonochromeVgaUsesModeSevenAndSegmentB000) {
    StartWith([](MachineConfig& c) { c.adapter = Adapter::VgaMono; });
    EXPECT_EQ(platform::PeekByte(0x40, 0x49), 7);
    platform::PrintText("M");
    EXPECT_EQ(platform::PeekByte(0xB000, 0), 'M');
    // The colour segment still holds 0 rather than a space, so neither the clearing of the screen
    // nor the text reached its first cell.
    EXPECT_EQ(platform::PeekByte(0xB800, 0), 0);
}

TEST_F(PlatformCore, AddressesWrapAtOneMebibyte) {
    // FFFFh * 16 + 10h = 100000h needs a 21st address bit. It is dropped, and the byte lands at
    // linear 0.
    platform::PokeByte(0xFFFF, 0x0010, 0x5A);   // linear 100000h
    EXPECT_EQ(platform::PeekByte(0, 0), 0x5A);
    platform::PokeByte(0x1000, 0x0002, 0x77);
    // 1000h * 16 + 2 and 0FFFh * 16 + 12h are both 10002h, so different segment and offset pairs
    // must reach one byte.
    EXPECT_EQ(platform::PeekByte(0x0FFF, 0x0012), 0x77);   // the same linear address
}

TEST_F(PlatformCore, TheTickCountInTheDataAreaFollowsTheClock) {
    const float seconds = platform::Timer();
    // The count is 32 bits wide, low word at 6Ch and high word at 6Eh. At noon it is above
    // 700,000, so the low word alone would not match the clock.
    const uint32_t ticks = PeekWord(0x40, 0x6C) | (static_cast<uint32_t>(PeekWord(0x40, 0x6E)) << 16);
    // A tick lasts about 0.055 s. The margin of 0.06 lets the two readings differ by one tick.
    EXPECT_NEAR(ticks / platform::cTicksPerSecond, seconds, 0.06);
    EXPECT_NEAR(seconds, 12 * 3600.0, 1.0);
}

// ---------------------------------------------------------------- ports

struct RecordingDevice : platform::PortDevice {
    std::vector<std::pair<uint16_t, uint8_t>> outs;
    // Answers with the low byte of the port number, so the value a test reads tells which port was
    // really asked.
    uint8_t In(uint16_t port) override { return static_cast<uint8_t>(port & 0xFF); }
    void Out(uint16_t port, uint8_t value) override { outs.emplace_back(port, value); }
};

TEST_F(PlatformCore, UnattachedPortsFloatHighAttachedOnesReachTheirDevice) {
    EXPECT_EQ(platform::InByte(0x300), 0xFF);
    EXPECT_EQ(platform::InWord(0x300), 0xFFFF);
    platform::OutByte(0x300, 0x12);   // goes nowhere
    // The device is attached by its address and lives on this test's stack, so its ports must not
    // be used after the test body ends.
    RecordingDevice device;
    // Both ends of the range belong to the device: 0x310 and 0x313 answer, while their neighbours
    // 0x30F and 0x314 still float at 0xFF.
    platform::AttachPorts(0x310, 0x313, &device);
    EXPECT_EQ(platform::InByte(0x310), 0x10);
    EXPECT_EQ(platform::InByte(0x313), 0x13);
    EXPECT_EQ(platform::InByte(0x314), 0xFF);
    EXPECT_EQ(platform::InByte(0x30F), 0xFF);
    // A word read that went on to the next port for its high byte would give 0x1312 here.
    EXPECT_EQ(platform::InWord(0x312), 0x1212);   // two byte reads of the same port
    platform::OutByte(0x311, 0xAB);
    platform::OutByte(0x314, 0xCD);
    // Three bytes were written, but 0x300 and 0x314 lie outside the attached range, so only the
    // one to 0x311 is recorded.
    ASSERT_EQ(device.outs.size(), 1u);
    EXPECT_EQ(device.outs[0], std::make_pair(uint16_t{0x311}, uint8_t{0xAB}));
}

// ---------------------------------------------------------------- BIOS and DOS answers

TEST_F(PlatformCore, DisplayCombinationPerAdapter) {
    struct Case { Adapter adapter; uint8_t code; } cases[] = {
        {Adapter::VgaColor, 0x08}, {Adapter::VgaMono, 0x07}, {Adapter::Ega, 0x04},
        {Adapter::Cga, 0x02}, {Adapter::Mono, 0x01},
    };
    // The adapter is part of the config a machine starts from, so each case needs a new start.
    for (const auto& c : cases) {
        MachineConfig config = Config();
        config.adapter = c.adapter;
        Start(config);
        Registers r;
        // AL goes in as 0 and must come back as 1Ah, the sign that the BIOS knows this call. Only
        // then does BL hold a valid display code.
        r.ax = 0x1A00;
        platform::Interrupt(0x10, r);
        EXPECT_EQ(platform::Low(r.ax), 0x1A) << static_cast<int>(c.adapter);
        EXPECT_EQ(platform::Low(r.bx), c.code) << static_cast<int>(c.adapter);
    }
}

TEST_F(PlatformCore, MultiplexWindowsQueryWithAndWithoutTheOption) {
    // AX returned unchanged means that nobody answered the query, AX = 0 that Windows is running.
    struct Case { std::vector<const char*> argv; uint16_t ax; } cases[] = {
        {{"tarvinox"}, 0x160A},
        {{"tarvinox", "--windows"}, 0x0000},
    };
    for (const auto& c : cases) {
        // The config comes from ParseOptions and not from the fixture, so the whole way from the
        // command line to the interrupt's answer is covered.
        platform::Options options;
        std::string error;
        ASSERT_TRUE(platform::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data(), options, error)) << error;
        Start(options.config);
        Registers r;
        r.ax = 0x160A;
        platform::Interrupt(0x2F, r);
        EXPECT_EQ(r.ax, c.ax) << c.argv.size();
    }
}

TEST_F(PlatformCore, UnknownServicesLeaveEveryRegister) {
    for (uint8_t number : {uint8_t{0x21}, uint8_t{0x2F}, uint8_t{0x10}}) {
        Registers r;
        // EEh in AH is a function that none of the three handlers knows. The four registers get
        // different values, so a swap would show as well as a change.
        r.ax = 0xEE12;
        r.bx = 0x3456;
        r.cx = 0x789A;
        r.dx = 0xBCDE;
        // The flag is set beforehand because its default might equal what a handler would leave; a
        // cleared flag now fails the test.
        r.zero = true;
        platform::Interrupt(number, r);
        EXPECT_EQ(r.ax, 0xEE12) << int{number};
        EXPECT_EQ(r.bx, 0x3456) << int{number};
        EXPECT_EQ(r.cx, 0x789A) << int{number};
        EXPECT_EQ(r.dx, 0xBCDE) << int{number};
        EXPECT_TRUE(r.zero) << int{number};
    }
}

// ---------------------------------------------------------------- text runtime

TEST_F(PlatformCore, ModeSetClearsEveryPage) {
    // An attribute other than 07h is chosen so that a mode set which cleared in the current
    // attribute would be caught below.
    platform::SetTextAttribute(0x4E);
    // Text goes on each page in turn, and the last one stays both active and visible, so the
    // return to page 0 is tested as well.
    for (int p = 0; p < platform::cPages; ++p) {
        platform::SetPages(p, p);
        platform::Locate(5, 5);
        platform::PrintText("page");
    }
    platform::SetTextMode();
    EXPECT_EQ(platform::ActivePage(), 0);
    EXPECT_EQ(platform::VisiblePage(), 0);
    platform::Machine& m = platform::CurrentMachine();
    for (int p = 0; p < platform::cPages; ++p)
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                // ASSERT leaves the test at the first wrong cell; EXPECT would report thousands of
                // them if a page were not cleared.
                ASSERT_EQ(m.Cell(p, r, c)[0], ' ') << p << " " << r << "," << c;
                ASSERT_EQ(m.Cell(p, r, c)[1], 0x07) << p << " " << r << "," << c;
            }
    EXPECT_EQ(platform::CursorRow(), 1);
    EXPECT_EQ(platform::CursorCol(), 1);
}

TEST_F(PlatformCore, ActiveAndVisiblePagesAreIndependent) {
    // -1 leaves that page choice as it is: here page 2 becomes active for writing while page 0
    // stays on show.
    platform::SetPages(2, -1);
    platform::PrintText("on two");
    EXPECT_EQ(platform::VisiblePage(), 0);
    // ScreenRow reads the visible page, so text written to the hidden page 2 must not appear in it
    // yet.
    EXPECT_EQ(ScreenRow(1), Blank());
    platform::SetPages(-1, 2);
    EXPECT_EQ(platform::ActivePage(), 2);
    EXPECT_EQ(ScreenRow(1).substr(0, 6), "on two");
    // The BIOS data area keeps the number of the page on show at 40h:62h, and programs that read
    // it directly must find the switch there.
    EXPECT_EQ(platform::PeekByte(0x40, 0x62), 2);
    // Page 2 starts 2 x 4096 bytes into the video segment.
    EXPECT_EQ(platform::PeekByte(0xB800, 8192), 'o');
}

TEST_F(PlatformCore, PageCopyIsByteForByte) {
    platform::SetPages(3, -1);
    platform::SetTextAttribute(0x1F);
    // Six characters from column 75 fill columns 75 to 80, so the r falls in the last cell of the
    // page and a copy that stopped short would lose it.
    platform::Locate(25, 75);
    platform::PrintText("corner");
    platform::CopyPage(3, 6);
    platform::Machine& m = platform::CurrentMachine();
    EXPECT_EQ(0, std::memcmp(m.Cell(3, 1, 1), m.Cell(6, 1, 1), platform::cPageBytes));
    // Two blank pages would also compare equal, so this confirms that text and attribute really
    // got to page 6.
    EXPECT_EQ(m.Cell(6, 25, 80)[0], 'r');
    EXPECT_EQ(m.Cell(6, 25, 80)[1], 0x1F);
}

TEST_F(PlatformCore, EachPageKeepsItsOwnCursor) {
    platform::SetPages(1, -1);
    platform::Locate(5, 6);
    platform::SetPages(3, -1);
    platform::Locate(7, 8);
    // Going back to page 1 must bring back 5, 6. One cursor shared by the pages would still be at
    // 7, 8.
    platform::SetPages(1, -1);
    EXPECT_EQ(platform::CursorRow(), 5);
    EXPECT_EQ(platform::CursorCol(), 6);
    Registers r;
    r.ax = 0x0300;
    // BH names the page whose cursor is wanted. Page 1 is active at this moment, so the BIOS call
    // must not simply answer for the active page.
    r.bx = 0x0300;   // page 3
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.dx, 0x0607);   // 0-based row 6, column 7
}

TEST_F(PlatformCore, CursorVisibilityShapeAndAttribute) {
    platform::SetCursorVisible(false);
    platform::SetCursorShape(0, 7);
    EXPECT_FALSE(platform::CurrentMachine().video.cursorVisible);
    Registers r;
    r.ax = 0x0300;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.cx, 0x0007);
    platform::SetCursorVisible(true);
    EXPECT_TRUE(platform::CurrentMachine().video.cursorVisible);

    platform::SetTextAttribute(0x9E);
    EXPECT_EQ(platform::TextAttribute(), 0x9E);
    platform::PrintText("A");
    EXPECT_EQ(platform::CurrentMachine().Cell(0, 1, 1)[1], 0x9E);
    platform::ClearPage();   // in the current attribute
    // ClearPage fills down to the last cell in the current attribute, whereas SetTextMode goes
    // back to 07h.
    EXPECT_EQ(platform::CurrentMachine().Cell(0, 25, 80)[1], 0x9E);
    EXPECT_EQ(platform::CurrentMachine().Cell(0, 1, 1)[0], ' ');
}

TEST_F(PlatformCore, WriteIntoTheLastCellDoesNotScroll) {
    platform::PrintText("top");
    // X, Y and Z take columns 78, 79 and 80 of the bottom row, so the last cell is filled exactly.
    platform::Locate(25, 78);
    platform::PrintText("XYZ");
    EXPECT_EQ(ScreenRow(1).substr(0, 3), "top");
    EXPECT_EQ(ScreenRow(25).substr(77), "XYZ");
    // The move to a new line is held back until another character comes. Without that delay
    // nothing could be written in the bottom right corner without losing row 1.
    EXPECT_EQ(platform::CursorRow(), 25);
    // The next character goes to a new line, which scrolls.
    platform::PrintText("!");
    EXPECT_EQ(ScreenRow(1), Blank());
    EXPECT_EQ(ScreenRow(24).substr(77), "XYZ");
    EXPECT_EQ(ScreenRow(25), "!" + std::string(79, ' '));
}

TEST_F(PlatformCore, LineBreakScrollsOnlyOnTheBottomRow) {
    platform::PrintText("first");
    platform::Locate(24, 1);
    platform::PrintText("24");
    // From row 24 the break only moves the cursor down; the text in row 1 must stay.
    platform::PrintLineBreak();
    EXPECT_EQ(platform::CursorRow(), 25);
    EXPECT_EQ(ScreenRow(1).substr(0, 5), "first");
    platform::PrintText("bottom");
    // On row 25 the cursor cannot go lower, so the screen moves up instead: 24 goes to row 23,
    // bottom to row 24, and first leaves the screen.
    platform::PrintLineBreak();
    EXPECT_EQ(platform::CursorRow(), 25);
    EXPECT_EQ(platform::CursorCol(), 1);
    EXPECT_EQ(ScreenRow(1), Blank());
    EXPECT_EQ(ScreenRow(23).substr(0, 2), "24");
    EXPECT_EQ(ScreenRow(24).substr(0, 6), "bottom");
    EXPECT_EQ(ScreenRow(25), Blank());
    // A write that ends in column 80 and a line break make one new line, not two.
    platform::Locate(10, 75);
    platform::PrintText("123456");
    platform::PrintLineBreak();
    // The six digits fill columns 75 to 80 and leave the new line pending. The break uses up that
    // pending line; counting both would end on row 12.
    EXPECT_EQ(platform::CursorRow(), 11);
}

TEST_F(PlatformCore, ControlBytesAreGlyphsAndNeverMoveTheCursor) {
    // The length 8 must be given because the text contains a zero byte. Built from the literal
    // alone, the string would end after the first five bytes.
    const std::string bytes("\r\n\a\b\t\0\x1b\xff", 8);
    platform::PrintText(bytes);
    EXPECT_EQ(platform::CursorRow(), 1);
    // Eight bytes took eight cells, so the cursor stands in column 9; a byte acted on as a control
    // would have moved it elsewhere.
    EXPECT_EQ(platform::CursorCol(), 9);
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(platform::CurrentMachine().Cell(0, 1, static_cast<int>(i) + 1)[0],
                  static_cast<uint8_t>(bytes[i]));
    // Each of these three glyphs is three bytes long in UTF-8, so nine bytes cover the cells of
    // 0Dh, 0Ah and 07h.
    EXPECT_EQ(ScreenRow(1).substr(0, 9), "♪◙•");
}

// ---------------------------------------------------------------- clock

TEST_F(PlatformCore, ScriptedClockGivesItsReadingsThenTicksOn) {
    StartWith([](MachineConfig& c) {
        c.clock = platform::ClockMode::Scripted;
        // The third time is earlier than the second: scripted readings are handed out as listed,
        // even when they run backwards.
        c.scriptedTimes = {100.0f, 100.5f, 99.0f};
    });
    EXPECT_FLOAT_EQ(platform::Timer(), 100.0f);
    EXPECT_FLOAT_EQ(platform::Timer(), 100.5f);
    EXPECT_FLOAT_EQ(platform::Timer(), 99.0f);
    const float tick = static_cast<float>(1.0 / platform::cTicksPerSecond);
    // Once the list is used up, each further call adds one tick to the last reading, so this call
    // gives one tick and the next gives two.
    EXPECT_NEAR(platform::Timer(), 99.0f + tick, 1e-4);
    EXPECT_NEAR(platform::Timer(), 99.0f + 2 * tick, 1e-4);
}

TEST_F(PlatformCore, MachineClockAdvancesInWholeTicks) {
    // The hour matters for the check below. Floats near 3600 lie about 0.00024 s apart, some 0.004
    // of a tick; near noon the gap is 0.004 s, about 0.07 of a tick, more than the 0.01 allowed.
    StartWith([](MachineConfig& c) { c.startSeconds = 3600.0; });
    const float start = platform::Timer();
    platform::AdvanceMachineTime(1.0);
    const float later = platform::Timer();
    EXPECT_NEAR(later - start, 1.0, 0.06);
    for (float reading : {start, later}) {
        const double ticks = reading * platform::cTicksPerSecond;
        EXPECT_NEAR(ticks, std::round(ticks), 0.01) << reading;
    }
    // Small advances below one tick may leave the reading where it was.
    const float before = platform::Timer();
    platform::AdvanceMachineTime(0.01);
    // Even 0.01 s can cross a tick boundary, so the reading may stay put or move by one tick, but
    // not by more.
    EXPECT_LE(platform::Timer() - before, 0.06f);
}

TEST_F(PlatformCore, ClockWrapsAtMidnight) {
    // Starting 0.2 s before midnight and advancing by 1 s ends at about 0.8 s of the new day.
    StartWith([](MachineConfig& c) { c.startSeconds = 86400.0 - 0.2; });
    EXPECT_GT(platform::Timer(), 86399.0f);
    platform::AdvanceMachineTime(1.0);
    EXPECT_LT(platform::Timer(), 1.0f);
}

TEST_F(PlatformCore, RealClockRunsFasterBySpeed) {
    StartWith([](MachineConfig& c) {
        c.clock = platform::ClockMode::Real;
        c.speed = 1000;
    });
    const double start = platform::MachineSeconds();
    platform::Timer();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::Timer();
    // At least 20 ms of host time have passed: at least 20 s of machine time.
    EXPECT_GE(platform::MachineSeconds() - start, 20.0);
}

TEST(PlatformOptions, SpeedValues) {
    // The largest accepted value here is 1000000, and 1e7 is refused. Zero, negative numbers,
    // trailing letters and an empty value are errors, but fractions are allowed.
    struct Case { const char* value; bool ok; double speed; } cases[] = {
        {"50", true, 50}, {"0.5", true, 0.5}, {"1000000", true, 1e6},
        {"0", false, 0}, {"-2", false, 0}, {"abc", false, 0}, {"5x", false, 0}, {"", false, 0}, {"1e7", false, 0},
    };
    for (const auto& c : cases) {
        const char* argv[] = {"tarvinox", "--speed", c.value};
        platform::Options options;
        std::string error;
        EXPECT_EQ(platform::ParseOptions(3, argv, options, error), c.ok) << c.value;
        if (c.ok) {
            // The speed is compared only after a successful parse; in the failing cases the
            // message must name the option instead.
            EXPECT_DOUBLE_EQ(options.config.speed, c.speed);
        } else {
            EXPECT_NE(error.find("--speed"), std::string::npos) << error;
        }
    }
}

// ---------------------------------------------------------------- fatal-error report

TEST_F(PlatformCore, FatalErrorReportShowsItsLinesWaitsForANewKeyAndEnds) {
    platform::PushKey({0x1E, 'a'});   // pending: discarded, not taken as the answer
    std::string out;
    // The snapshot step is delivered while the report waits, and only then does key b end the
    // wait. Had the pending a counted as the answer, the program would have ended too early for
    // this order.
    const int status = testing_support::RunScript("snapshot\nkey b\n", [] {
        platform::PrintText("kept");
        platform::Locate(7, 1);
        platform::FatalError("Overflow", "GENERAL", "helpers.cpp:12");
    }, out);
    EXPECT_EQ(status, platform::cExitFatalError);
    // The snapshot was taken while it waited for the key.
    ASSERT_EQ(out.size(), 25u * 81 + 1);
    // The message has 44 characters and begins where Locate left the cursor; 36 blanks fill the
    // row.
    EXPECT_EQ(ScreenRow(7), "Overflow in module GENERAL at helpers.cpp:12" + std::string(36, ' '));
    EXPECT_EQ(ScreenRow(8), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(ScreenRow(1).substr(0, 4), "kept");   // the screen keeps its content
    EXPECT_NE(out.find("Hit any key to return to system"), std::string::npos);
    EXPECT_TRUE(platform::CurrentMachine().keys.empty());
}

TEST_F(PlatformCore, FatalErrorWithoutFurtherInputStillEndsWithItsStatus) {
    for (bool headless : {true, false}) {
        // The first run ended its program, so the second kind of run gets a new machine.
        Start(Config());
        std::string out;
        auto program = [] { platform::FatalError("Illegal function call", "MOUSE", "mouse.cpp:1"); };
        const int status = headless ? testing_support::RunScript("", program, out)
                                    : testing_support::RunUntilEnd(program);
        // The empty script runs out at the key prompt, yet the status must be that of the fatal
        // error and not cExitScriptEnded.
        EXPECT_EQ(status, platform::cExitFatalError) << headless;
    }
}

// ---------------------------------------------------------------- headless console: scripts

TEST(HeadlessScript, MalformedLinesNameFileLineAndWhat) {
    struct Case { const char* text; const char* error; } cases[] = {
        {"bogus", "s.txt:1: unknown step 'bogus'"},
        {"# comment\n\n   \nkey Foo", "s.txt:4: unknown key name 'Foo'"},
        {"key", "s.txt:1: key takes one key name"},
        {"key a b", "s.txt:1: key takes one key name"},
        {"snapshot\nmouse 26 1", "s.txt:2: mouse takes a row 1-25 and a column 1-80"},
        {"mouse 0 1", "s.txt:1: mouse takes a row 1-25 and a column 1-80"},
        {"click 1", "s.txt:1: click takes a row 1-25 and a column 1-80"},
        {"click 1 81", "s.txt:1: click takes a row 1-25 and a column 1-80"},
        {"wait x", "s.txt:1: wait takes a number of milliseconds"},
        {"wait -5", "s.txt:1: wait takes a number of milliseconds"},
        {"snapshot now", "s.txt:1: snapshot takes no argument"},
        {"press 1", "s.txt:1: press takes no argument"},
        {"type", "s.txt:1: type needs a text"},
        {"key Enter\r\ntype a\xe9", "s.txt:2: type: no key gives the character '\xe9'"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(platform::ParseScriptText("s.txt", c.text, steps, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(HeadlessScript, StepsOfAWellFormedScript) {
    const std::string text =
        "# a comment\r\n"
        "key Enter\r\n"
        "  key Alt+Down\n"
        "type a B\n"
        "\n"
        "click 3 4\n"
        "mouse 25 80\n"
        "press\nrelease\n"
        "wait 250\n"
        "snapshot\nattributes\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(platform::ParseScriptText("s", text, steps, error)) << error;
    using K = ScriptStep::Kind;
    // One script line can give several steps: type a B makes three keys, the blank included, and
    // click makes Mouse, Press and Release. Comments and empty lines make none, which leaves 14
    // steps.
    const K kinds[] = {K::Key, K::Key, K::Key, K::Key, K::Key, K::Mouse, K::Press, K::Release,
                       K::Mouse, K::Press, K::Release, K::Wait, K::Snapshot, K::Attributes};
    // The count must hold before the loop and the checks below use indexes up to 11.
    ASSERT_EQ(steps.size(), std::size(kinds));
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(steps[0].key.scan, 0x1C);
    EXPECT_EQ(steps[0].key.ch, 0x0D);
    EXPECT_EQ(steps[1].key.scan, 0xA0);
    EXPECT_TRUE(steps[1].key.enhancedOnly);
    EXPECT_EQ(steps[2].key.ch, 'a');
    EXPECT_EQ(steps[3].key.ch, ' ');
    EXPECT_EQ(steps[4].key.ch, 'B');
    EXPECT_EQ(steps[4].key.scan, 0x30);
    EXPECT_EQ(steps[5].row, 3);
    EXPECT_EQ(steps[5].col, 4);
    // Step 11 is the wait: the script gives milliseconds, the step keeps seconds, so 250 becomes
    // 0.25.
    EXPECT_DOUBLE_EQ(steps[11].seconds, 0.25);
}

TEST(HeadlessScript, ScriptFileErrorsNameTheFile) {
    // The files are named relative to this temporary directory. The braces around the ofstream
    // close it, so the text is written out before it is parsed.
    testing_support::TempCurrentDir dir;
    { std::ofstream("steps.txt") << "snapshot\nfly away\n"; }
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(platform::ParseScript("steps.txt", steps, error));
    EXPECT_EQ(error, "steps.txt:2: unknown step 'fly'");
    // A file that cannot be read has no line to blame, so the message carries only its name.
    EXPECT_FALSE(platform::ParseScript("missing.txt", steps, error));
    EXPECT_EQ(error, "missing.txt: cannot read the script");
}

// ---------------------------------------------------------------- headless console: running

// A program's polling loop as the dialogs have it: each pass checks for a
// key once and reads the mouse once.
struct Pass {
    std::string key;
    size_t waiting;   // keys in the buffer when the pass began
    // Mouse driver units, 8 to a character cell and counted from 0.
    uint16_t x, y, buttons;
    float time;
};
// Filled by PollingProgram and read by the tests after the run; it is global because the program
// takes no arguments and returns nothing.
std::vector<Pass> gPasses;

// The loop has no exit of its own: EndProgram ends it when q arrives, or the console ends it when
// the steps run out. Clearing the log first keeps passes of an earlier test out.
void PollingProgram() {
    gPasses.clear();
    for (;;) {
        Pass p;
        // The count must be taken before Inkey, which removes a key from the buffer.
        p.waiting = platform::CurrentMachine().keys.size();
        p.key = platform::Inkey();
        Registers r;
        r.ax = 3;
        platform::Interrupt(0x33, r);
        p.x = r.cx;
        p.y = r.dx;
        p.buttons = r.bx;
        p.time = platform::Timer();
        // The pass is stored before the check for q, so the final pass is in the log too.
        gPasses.push_back(p);
        if (p.key == "q") platform::EndProgram(0);
    }
}

class HeadlessRun : public PlatformCore {};

TEST_F(HeadlessRun, StepsArriveOnePerIdlePassInOrder) {
    std::string out;
    const int status = testing_support::RunScript("type abc\nkey Enter\nkey q\n", PollingProgram, out);
    EXPECT_EQ(status, 0);   // the program's own status
    std::string keys;
    size_t lastKeyPass = 0;
    for (size_t i = 0; i < gPasses.size(); ++i) {
        EXPECT_LE(gPasses[i].waiting, 1u) << i;   // never more than one step ahead
        if (gPasses[i].key.empty()) continue;
        keys += gPasses[i].key;
        // A full pass that found no key lies between two keys.
        if (keys.size() > 1) {
            // With a key in pass 4 the next may come in pass 6 at the earliest. The first key is
            // exempt because lastKeyPass has no real value yet.
            EXPECT_GE(i - lastKeyPass, 2u) << i;
        }
        lastKeyPass = i;
    }
    EXPECT_EQ(keys, "abc\rq");
}

TEST_F(HeadlessRun, MouseStepsHoldEachStateForAPass) {
    std::string out;
    ASSERT_EQ(testing_support::RunScript("mouse 5 10\npress\nrelease\nclick 25 80\nkey q\n", PollingProgram, out), 0);
    std::vector<std::array<uint16_t, 3>> seen;
    for (const Pass& p : gPasses) {
        std::array<uint16_t, 3> state{p.x, p.y, p.buttons};
        // Equal states in a row are kept once, so the list shows the changes and not how many
        // passes each state lasted.
        if (seen.empty() || seen.back() != state) seen.push_back(state);
    }
    // Column 10, row 5 becomes x = 9 * 8 = 72 and y = 4 * 8 = 32; column 80, row 25 becomes 632
    // and 192. A press and release within one pass would leave out the state with button 1.
    const std::vector<std::array<uint16_t, 3>> expected = {
        {320, 96, 0},    // the driver's reset position, before any step (row 13, column 41)
        {72, 32, 0},  {72, 32, 1},  {72, 32, 0},
        {632, 192, 0}, {632, 192, 1}, {632, 192, 0},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(HeadlessRun, WaitLetsMachineTimePass) {
    std::string out;
    ASSERT_EQ(testing_support::RunScript("key a\nwait 1000\nkey q\n", PollingProgram, out), 0);
    float a = -1, q = -1;
    for (const Pass& p : gPasses) {
        if (p.key == "a") a = p.time;
        if (p.key == "q") q = p.time;
    }
    ASSERT_GE(a, 0);
    // The lower limit is 1 s less about one tick, because readings move in whole ticks; the upper
    // one leaves room for the passes around the wait.
    EXPECT_GE(q - a, 0.94f);
    EXPECT_LE(q - a, 1.5f);
}

TEST_F(HeadlessRun, RunningOutOfStepsEndsWithItsStatusAndSaysSo) {
    std::string out;
    // The capture must start before the run, as the message is written while the program ends.
    testing::internal::CaptureStderr();
    const int status = testing_support::RunScript("key a\nsnapshot\n", PollingProgram, out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_NE(err.find("test: the steps ran out while the program waits for input"), std::string::npos) << err;
    EXPECT_EQ(out.size(), 25u * 81 + 1);   // the last snapshot was still taken
}

TEST_F(HeadlessRun, ABlockingReadThatRunsOutAlsoSaysSo) {
    std::string out;
    testing::internal::CaptureStderr();
    const int status = testing_support::RunScript("key a\n", [] {
        for (;;) {
            Registers r;
            // The first read takes the key a. The second finds no step left and would block for
            // good if the console did not end the program.
            r.ax = 0x0000;   // waits for a key
            platform::Interrupt(0x16, r);
        }
    }, out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, platform::cExitScriptEnded);
    EXPECT_NE(err.find("the steps ran out"), std::string::npos) << err;
}

// Counts UTF-8 code points.
size_t Glyphs(const std::string& line) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a three-byte glyph
    // adds 1.
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

TEST_F(HeadlessRun, SnapshotAndAttributesFormat) {
    std::string out;
    ASSERT_EQ(testing_support::RunScript("snapshot\nattributes\nkey q\n", [] {
        platform::SetTextMode();
        platform::SetTextAttribute(0x1F);
        platform::PrintText(std::string("\xC9\xCD\xBB") + " box");
        // The last cell can be written without a scroll, so the box drawn in row 1 is still there
        // for the snapshot.
        platform::Locate(25, 80);
        platform::SetTextAttribute(0xE4);
        platform::PrintText("\x01");
        PollingProgram();
    }, out), 0);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    EXPECT_EQ(start, out.size());   // everything ends with a line break
    // 25 text rows, an empty line, 25 attribute rows and another empty line.
    ASSERT_EQ(lines.size(), 52u);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(Glyphs(lines[i]), 80u) << i;
    EXPECT_EQ(lines[25], "");
    // Three box characters of three bytes and four ASCII characters make the 13 bytes.
    EXPECT_EQ(lines[0].substr(0, 13), "╔═╗ box");
    EXPECT_EQ(lines[24].substr(lines[24].size() - 3), "☺");
    for (int i = 26; i < 51; ++i) {
        // An attribute is printed as two hex digits, so 80 cells give 160.
        EXPECT_EQ(lines[i].size(), 160u) << i;
        EXPECT_EQ(lines[i].find_first_not_of("0123456789ABCDEF"), std::string::npos) << i;
    }
    // Seven characters were written in 1Fh; the eighth cell still has the 07h of the mode set.
    EXPECT_EQ(lines[26].substr(0, 16), "1F1F1F1F1F1F1F07");
    EXPECT_EQ(lines[50].substr(156), "07E4");
    EXPECT_EQ(lines[51], "");
}

}  // namespace
