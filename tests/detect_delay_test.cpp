// The calibrated delay against a scripted clock, the clock-tick wait, and
// the 16-bit input with its self-check.
#include <gtest/gtest.h>

#include "inp16/inp16.h"
#include "tests/detect_fixture.h"

namespace {

using namespace testing_support;
using namespace tarvinox;

void StartScripted(const std::vector<float>& times) {
    platform::MachineConfig c;
    c.clock = platform::ClockMode::Scripted;
    c.scriptedTimes = times;
    tarvinox::ResetEverything(c);
    StartTracing();
}

int ClockReadings() {
    int n = 0;
    for (const auto& e : platform::CurrentMachine().trace) n += e.kind == platform::TraceEvent::Kind::Clock;
    return n;
}

TEST(WaitClockTick, ReturnsAtTheFirstDifferentReading) {
    StartScripted({7.0f, 7.0f, 7.0f, 7.0549f, 7.1f});
    WaitClockTick();
    EXPECT_EQ(ClockReadings(), 4);
}

// A calibration: the tick wait, then passes (t1, t2) until one lasts more
// than a second; the count starts at 100 and doubles per short pass.
struct CalibrationCase {
    const char* name;
    std::vector<std::pair<float, float>> passes;
    int32_t count;        // steps of the last pass
    int32_t loopsPerMs;
};

class Calibration : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(Calibration, CountAndRate) {
    const CalibrationCase& c = GetParam();
    std::vector<float> times = {100.0f, 100.0f, 100.0549f};   // the tick wait
    for (auto [t1, t2] : c.passes) {
        times.push_back(t1);
        times.push_back(t2);
    }
    StartScripted(times);
    CalibratedDelay(500);
    const DetectionState& s = Detection();
    EXPECT_EQ(s.sDelayCalibrated, -1);
    EXPECT_EQ(s.calibrationCount, c.count);
    EXPECT_EQ(s.sLoopsPerMs, c.loopsPerMs);
    EXPECT_EQ(ClockReadings(), static_cast<int>(times.size())) << "one tick wait, two readings per pass";
    EXPECT_EQ(s.stepCounter, c.count + 1) << "the last pass ran its full count";
}

INSTANTIATE_TEST_SUITE_P(
    Passes, Calibration,
    ::testing::Values(
        // 100 steps in 1.25 s: 0.08 steps per ms rounds to 0.
        CalibrationCase{"FirstPassLongEnough", {{101.0f, 102.25f}}, 100, 0},
        // Exactly one second is too short: the count doubles.
        CalibrationCase{"ExactlyOneSecondIsTooShort", {{101.0f, 102.0f}, {102.0f, 103.5f}}, 200, 0},
        // Readings across midnight come out negative and count as too short.
        CalibrationCase{"MidnightWrap", {{86399.5f, 0.6f}, {1.0f, 2.25f}}, 200, 0},
        // 100 * 2^13 = 819200 steps in 1.6 s: 512 per ms.
        CalibrationCase{"ThirteenShortPasses",
                        {{1, 1.5f}, {2, 2.5f}, {3, 3.5f}, {4, 4.5f}, {5, 5.5f}, {6, 6.5f}, {7, 7.5f},
                         {8, 8.5f}, {9, 9.5f}, {10, 10.5f}, {11, 11.5f}, {12, 12.5f}, {13, 14.0f},
                         {16.0f, 17.6f}},
                        819200, 512},
        // 1600 steps in 1.25 s: 1.28 per ms rounds down to 1.
        CalibrationCase{"RoundsDown", {{1, 1.5f}, {2, 2.5f}, {3, 3.5f}, {4, 4.5f}, {8.0f, 9.25f}}, 1600, 1},
        // 3200 steps in 1.25 s: 2.56 per ms rounds up to 3.
        CalibrationCase{"RoundsUp", {{1, 1.5f}, {2, 2.5f}, {3, 3.5f}, {4, 4.5f}, {5, 5.5f}, {8.0f, 9.25f}},
                        3200, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalibratedDelay, FirstCallOnlyCalibratesLaterCallsRunMsTimesRate) {
    StartScripted({1.0f, 1.0549f, 2.0f, 3.5f});
    CalibratedDelay(10);
    ASSERT_EQ(Detection().sDelayCalibrated, -1);
    const size_t readings = platform::CurrentMachine().trace.size();
    DetectionState& s = Detection();
    s.sLoopsPerMs = 7;
    struct Case { int16_t ms; int32_t total; };
    for (Case c : {Case{3, 21}, Case{500, 3500}, Case{0, 0}, Case{-5, -35}}) {
        CalibratedDelay(c.ms);
        EXPECT_EQ(s.stepTotal, c.total) << c.ms;
        EXPECT_EQ(s.stepCounter, (c.total > 0 ? c.total : 0) + 1) << c.ms << " ms: steps run";
    }
    EXPECT_EQ(platform::CurrentMachine().trace.size(), readings) << "a calibrated delay reads no clock";
    EXPECT_EQ(s.workingValue, 0.0f);
}

// On a fast machine the most negative count times the rate lies below the
// 32-bit range; it must stay negative (no steps), not wrap round into a wait
// of a billion steps.
TEST(CalibratedDelay, MostNegativeCountOnAFastMachineRunsNoStep) {
    StartScripted({});
    DetectionState& s = Detection();
    s.sDelayCalibrated = -1;
    s.sLoopsPerMs = 100000;
    const int16_t ms = -32768;
    CalibratedDelay(ms);
    EXPECT_LT(s.stepTotal, 0);
    EXPECT_EQ(s.stepCounter, 1) << "no step ran";
}

// ---------------------------------------------------------------- inp16

TEST(ReadPortWord, PreparesTheRoutineOnceAndReadsTheFullWord) {
    tarvinox::ResetEverything(platform::MachineConfig{});
    const int16_t floating = 0x1F0;   // an empty channel's data port
    EXPECT_EQ(inp16::ReadPortWord(floating), -1) << "0xFFFF reads as -1";
    const inp16::Inp16State& s = inp16::Inp16();
    EXPECT_EQ(s.sWordRoutineReady, -1);
    EXPECT_EQ(s.byteSum, 1773);
    const std::vector<uint8_t> expected = {0x55, 0x89, 0xE5, 0x8B, 0x5E, 0x08, 0x8B, 0x17, 0xED,
                                           0x8B, 0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x04, 0x00};
    EXPECT_EQ(s.routine, expected);
    // Prepared once: a later change of the stored bytes is never looked at.
    inp16::Inp16().storedRoutine[0] = 0;
    EXPECT_EQ(inp16::ReadPortWord(floating), -1);
}

class BadChecksum : public ::testing::TestWithParam<int> {};

TEST_P(BadChecksum, OneChangedByteEndsTheProgram) {
    tarvinox::ResetEverything(platform::MachineConfig{});
    platform::SetTextMode();
    StartTracing();
    inp16::Inp16().storedRoutine[GetParam()] ^= 0x01;
    const int status = RunUntilEnd([] {
        const int16_t port = 0x1F0;
        inp16::ReadPortWord(port);
    });
    EXPECT_EQ(status, platform::cExitBadChecksum);
    EXPECT_EQ(ScreenRow(1).substr(0, 14), "Bad checksum. ");
    EXPECT_EQ(platform::CursorRow(), 2) << "a line break follows";
    EXPECT_TRUE(PortEvents().empty()) << "no port was read";
}

INSTANTIATE_TEST_SUITE_P(EveryByte, BadChecksum, ::testing::Range(0, inp16::cRoutineBytes));

}  // namespace
