// The machine clock of the headless console: busy-waits count at any speed,
// the short cost of a polling pass does not, and the scan of the demo PC
// comes out the same however fast the clock runs.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/machine.h"
#include "platform/platform.h"
#include "tarvinox/program.h"
#include "tests/support/fixture.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Computes, without touching the platform, for `seconds` of processor time.
void Spin(double seconds) {
    const double end = ThreadSeconds() + seconds;
    volatile double sink = 1.0;
    while (ThreadSeconds() < end) sink = sink * 1.0000001;
}

void StartMachine(double speed) {
    platform::MachineConfig c = platform::DemoConfig();
    c.clock = platform::ClockMode::Machine;
    c.speed = speed;
    tarvinox::ResetEverything(c);
}

class MachineClockSpeed : public ::testing::TestWithParam<double> {};

TEST_P(MachineClockSpeed, BusyWaitCounts) {
    const double speed = GetParam();
    StartMachine(speed);
    platform::Timer();
    // A wait of 2 ms of machine time, done as pure computation.
    const double before = platform::MachineSeconds();
    Spin(2e-3 / speed);
    platform::Timer();
    EXPECT_GE(platform::MachineSeconds() - before, 1.5e-3);
}

// Back-to-back calls cost their fixed microsecond and nothing more, so
// timings repeat. At real speed no pass between two calls comes near the
// threshold, even in a sanitizer build on a loaded host; at higher speeds
// the threshold shrinks and the odd slow pass may count.
TEST(MachineClock, PollingPassCostsOnlyItsCalls) {
    StartMachine(1.0);
    platform::Timer();
    const double before = platform::MachineSeconds();
    for (int i = 0; i < 100; ++i) platform::Timer();
    EXPECT_LT(platform::MachineSeconds() - before, 4e-4);
}

TEST_P(MachineClockSpeed, DemoScanFindsBothDevices) {
    StartMachine(GetParam());
    std::string out;
    int status = testing_support::RunScript("wait 100\nsnapshot\nkey Esc\n", tarvinox::Program, out);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.find("Unexpected error"), std::string::npos) << out;
    EXPECT_EQ(out.find("Primary Master  : Device not detected"), std::string::npos) << out;
    EXPECT_EQ(out.find("Secondary Master: Device not detected"), std::string::npos) << out;
    EXPECT_NE(out.find("Primary Slave   : Device not detected"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Speeds, MachineClockSpeed, ::testing::Values(1.0, 5.0, 50.0, 400.0));

}  // namespace
