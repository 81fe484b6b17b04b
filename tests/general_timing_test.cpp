// The stopwatch on the time of day and the busy wait on timer channel 2:
// the counts it loads, the gate and speaker bits, and the interval timer
// model underneath.
#include <gtest/gtest.h>

#include "general/state.h"
#include "general/timing.h"
#include "tests/support/fixture.h"

namespace {

using platform::TraceEvent;

class TimingTest : public testing_support::MachineTest {
protected:
    static platform::Machine& M() { return platform::CurrentMachine(); }
    // The port writes the wait made, as "port=value" texts. Of port 61h
    // only bits 0 to 3 are written; the wait writes back what it read, so
    // the read-only status bits 4 to 7 are left out.
    static std::vector<std::string> Writes() {
        std::vector<std::string> out;
        char text[16];
        for (const TraceEvent& e : M().trace) {
            if (e.kind != TraceEvent::Kind::Out) continue;
            std::snprintf(text, sizeof text, "%02X=%02X", e.port, e.port == 0x61 ? e.value & 0x0F : e.value);
            out.push_back(text);
        }
        return out;
    }
    static bool SpeakerEverOn() {
        for (const TraceEvent& e : M().trace)
            if (e.kind == TraceEvent::Kind::Out && e.port == 0x61 && (e.value & 0x02)) return true;
        return false;
    }
};

TEST_F(TimingTest, DelayOfOneMillisecondLoadsTheCount1193Once) {
    M().tracing = true;
    const double before = platform::MachineSeconds();
    general::DelayMilliseconds(1);
    const double waited = platform::MachineSeconds() - before;
    // 61h starts as 00h: gate off, mode, count 04A9h (1193), gate on ... off.
    const std::vector<std::string> expected = {"61=00", "43=B0", "61=00", "42=A9", "42=04", "61=01", "61=00"};
    EXPECT_EQ(Writes(), expected);
    EXPECT_GE(waited, 1194 / 1193182.0);
    EXPECT_LT(waited, 0.002);
    EXPECT_FALSE(SpeakerEverOn());
}

TEST_F(TimingTest, DelayOf100MillisecondsRunsAFullCountThen53764) {
    M().tracing = true;
    const double before = platform::MachineSeconds();
    general::DelayMilliseconds(100);
    const double waited = platform::MachineSeconds() - before;
    // 119300 = 65536 + 53764 (D204h).
    const std::vector<std::string> expected = {"61=00", "43=B0", "42=00", "42=00", "61=01",
                                               "61=00", "42=04", "42=D2", "61=01", "61=00"};
    EXPECT_EQ(Writes(), expected);
    EXPECT_GE(waited, 119300 / 1193182.0);
    EXPECT_LT(waited, 0.11);
    EXPECT_FALSE(SpeakerEverOn());
}

TEST_F(TimingTest, LongerDelaysReloadTheFullCountWithTheGateOpen) {
    // 200 ms: 238600 = 3 * 65536 + 41992 (A408h).
    M().tracing = true;
    const double before = platform::MachineSeconds();
    general::DelayMilliseconds(200);
    const double waited = platform::MachineSeconds() - before;
    const std::vector<std::string> expected = {"61=00", "43=B0", "42=00", "42=00", "61=01", "42=00", "42=00",
                                               "61=01", "42=00", "42=00", "61=01", "61=00", "42=08", "42=A4",
                                               "61=01", "61=00"};
    EXPECT_EQ(Writes(), expected);
    EXPECT_GE(waited, 238600 / 1193182.0);
    EXPECT_LT(waited, 0.21);
}

TEST_F(TimingTest, DelayKeepsTheOtherBitsOfPort61) {
    platform::OutByte(0x61, 0x0C);   // parity and channel checks off
    M().tracing = true;
    general::DelayMilliseconds(2);
    const std::vector<std::string> expected = {"61=0C", "43=B0", "61=0C", "42=52", "42=09", "61=0D", "61=0C"};
    EXPECT_EQ(Writes(), expected);
}

TEST_F(TimingTest, NoDelayForZeroOrNegativeMilliseconds) {
    M().tracing = true;
    for (int16_t ms : {0, -1, -32768}) general::DelayMilliseconds(ms);
    EXPECT_TRUE(Writes().empty());
}

class ScriptedClockTest : public TimingTest {
protected:
    platform::MachineConfig Config() override {
        platform::MachineConfig c = TimingTest::Config();
        c.clock = platform::ClockMode::Scripted;
        c.scriptedTimes = times;
        return c;
    }
    std::vector<float> times = {100.0f, 100.0f, 100.0f, 100.05f, 100.05f, 101.05f};
};

TEST_F(ScriptedClockTest, StopwatchStartsOnANewTick) {
    general::StartTimer();
    EXPECT_EQ(general::General().sStartTime, 100.05f);
    EXPECT_EQ(general::ElapsedSeconds(), 0.0f);
    EXPECT_FLOAT_EQ(general::ElapsedSeconds(), 1.0f);
}

TEST_F(ScriptedClockTest, ElapsedSecondsIsNegativeAcrossMidnight) {
    Start([] {
        platform::MachineConfig c;
        c.clock = platform::ClockMode::Scripted;
        c.scriptedTimes = {86399.9f, 86399.95f, 0.05f};
        return c;
    }());
    general::StartTimer();
    EXPECT_LT(general::ElapsedSeconds(), -86399.0f);
}

TEST_F(ScriptedClockTest, TheWaitEndsOnAClockThatStandsStill) {
    // Machine time does not move here; the timer ports count their own
    // accesses, so a wait on the output still ends.
    M().tracing = true;
    general::DelayMilliseconds(3);
    int polls = 0;
    for (const TraceEvent& e : M().trace) polls += e.kind == TraceEvent::Kind::In && e.port == 0x61;
    // 3579 timer clocks at one microsecond (1.193182 clocks) per access.
    EXPECT_GE(polls, 2950);
    EXPECT_LE(polls, 3050);
    EXPECT_TRUE(platform::InByte(0x61) & 0x20);   // counted out, and it stays so
}

// ---------------------------------------------------------------- the timer model

TEST_F(ScriptedClockTest, ModeZeroOutputRisesAfterTheCountAndPausesWithTheGate) {
    auto out = [] { return (platform::InByte(0x61) & 0x20) != 0; };
    platform::OutByte(0x43, 0xB0);
    EXPECT_FALSE(out());
    platform::OutByte(0x42, 0xA9);
    platform::OutByte(0x42, 0x04);   // 1193 clocks, about 1 ms
    platform::AdvanceMachineTime(0.002);
    EXPECT_FALSE(out());             // the gate is closed: nothing counted
    platform::OutByte(0x61, 0x01);
    platform::AdvanceMachineTime(0.0008);
    EXPECT_FALSE(out());
    platform::OutByte(0x61, 0x00);   // pause ...
    platform::AdvanceMachineTime(0.01);
    EXPECT_FALSE(out());
    platform::OutByte(0x61, 0x01);   // ... and go on
    platform::AdvanceMachineTime(0.0003);
    EXPECT_TRUE(out());
    // Latched count: read low then high byte.
    platform::OutByte(0x43, 0xB0);
    platform::OutByte(0x42, 0x10);
    platform::OutByte(0x42, 0x27);   // 10000
    platform::AdvanceMachineTime(1000 / 1193182.0);
    platform::OutByte(0x43, 0x80);   // latch channel 2
    const int low = platform::InByte(0x42), high = platform::InByte(0x42);
    const int count = low | (high << 8);
    EXPECT_LE(count, 9002);
    EXPECT_GE(count, 8990);
}

TEST_F(ScriptedClockTest, SquareWaveWithTheSpeakerBitsSoundsATone) {
    struct Listener : platform::Host {
        void WaitForKey() override {}
        void Beep(int hertz, double seconds) override {
            heard = hertz;
            length = seconds;
        }
        int heard = 0;
        double length = -1;
    } host;
    platform::SetHost(&host);
    platform::OutByte(0x43, 0xB6);   // channel 2, mode 3
    platform::OutByte(0x42, 0xA9);
    platform::OutByte(0x42, 0x04);   // 1193182 / 1193: 1000 Hz
    platform::OutByte(0x61, 0x01);
    EXPECT_EQ(host.heard, 0);
    // The output follows the square wave: high for the first half period.
    EXPECT_TRUE(platform::InByte(0x61) & 0x20);
    platform::AdvanceMachineTime(0.0007);
    EXPECT_FALSE(platform::InByte(0x61) & 0x20);
    platform::OutByte(0x61, 0x03);
    EXPECT_EQ(host.heard, 1000);
    EXPECT_EQ(host.length, 0);
    EXPECT_EQ(platform::InByte(0x61) & 0x03, 0x03);
    platform::SetHost(nullptr);
}

}  // namespace
