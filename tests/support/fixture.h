// A fresh machine and fresh module state for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "tarvinox/reset.h"

namespace testing_support {

// Base of the tests that need a machine: each case starts on a fresh one.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { Start(Config()); }
    virtual platform::MachineConfig Config() {
        platform::MachineConfig c;
        c.startSeconds = 12 * 3600.0;
        return c;
    }
    static void Start(const platform::MachineConfig& config) { tarvinox::ResetEverything(config); }
};

// Runs `body` until the program ends; returns the exit status (or -1 when
// it returned normally without ending).
int RunUntilEnd(void (*body)());

// The text of row `row` (1..25) of the visible page as UTF-8.
std::string ScreenRow(int row);

// Runs `program` on the headless console with the script `text`; returns
// the exit status and stores the console's output.
int RunScript(const std::string& text, void (*program)(), std::string& out);

}  // namespace testing_support
