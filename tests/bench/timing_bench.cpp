// How long DelayMilliseconds takes on the real clock: the machine's clock
// runs in host time (speed 1), and the wait counts timer channel 2 down.
#include <benchmark/benchmark.h>

#include "general/timing.h"
#include "platform/machine.h"
#include "tarvinox/reset.h"

namespace {

void BM_DelayMilliseconds(benchmark::State& state) {
    platform::MachineConfig config;
    config.clock = platform::ClockMode::Real;
    config.speed = 1.0;
    tarvinox::ResetEverything(config);
    const auto ms = static_cast<int16_t>(state.range(0));
    for (auto _ : state) general::DelayMilliseconds(ms);
    state.SetLabel(std::to_string(ms) + " ms asked");
}

BENCHMARK(BM_DelayMilliseconds)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
