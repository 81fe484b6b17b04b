// The environment checks over the video BIOS and the DOS multiplex interrupt.
#include "general/environment.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace {

using platform::Adapter;

class EnvironmentTest : public testing_support::MachineTest {};

TEST_F(EnvironmentTest, VgaPresentForEachAdapter) {
    // Truth values here are -1 for yes and 0 for no. EGA counts as no VGA.
    struct Case { const char* what; Adapter adapter; int16_t vga; } cases[] = {
        {"VGA colour (08h)", Adapter::VgaColor, -1}, {"VGA mono (07h)", Adapter::VgaMono, -1},
        {"EGA (04h)", Adapter::Ega, 0}, {"CGA (02h)", Adapter::Cga, 0}, {"MDA (01h)", Adapter::Mono, 0},
    };
    for (const auto& c : cases) {
        platform::MachineConfig config = Config();
        config.adapter = c.adapter;
        // The adapter is part of the configuration a machine starts with, so each case starts a
        // new one.
        Start(config);
        EXPECT_EQ(general::VgaPresent(), c.vga) << c.what;
    }
}

TEST_F(EnvironmentTest, WindowsRunningBothWays) {
    EXPECT_EQ(general::WindowsRunning(), 0);   // plain DOS: AX comes back as 160Ah
    platform::MachineConfig config = Config();
    config.windows = true;
    // Changing config alone has no effect on the running machine; the flag counts from this start
    // on.
    Start(config);
    EXPECT_EQ(general::WindowsRunning(), -1);
}

TEST_F(EnvironmentTest, TheWindowsOptionReachesTheCheck) {
    for (bool withOption : {false, true}) {
        platform::Options options;
        std::string error;
        // The first element is the program name and is included in the count, hence 2 and 1 below.
        const char* withWindows[] = {"tarvinox", "--windows"};
        const char* without[] = {"tarvinox"};
        ASSERT_TRUE(withOption ? platform::ParseOptions(2, withWindows, options, error)
                               : platform::ParseOptions(1, without, options, error))
            << error;
        // Starts from the parsed configuration and not from the fixture's Config(), so the option
        // is the sole difference between the two rounds.
        Start(options.config);
        EXPECT_EQ(general::WindowsRunning(), withOption ? -1 : 0) << withOption;
    }
}

}  // namespace
