// How long the calibrated delay really takes on the real clock, and a scan
// of the demo PC. The calibration runs once (more than a second) before the
// first benchmark; "ratio" is the measured time over the requested time.
//
//   build/tests/scan_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/machine.h"
#include "tarvinox/detect.h"
#include "tarvinox/reset.h"

namespace {

void Calibrate() {
    static bool done = false;
    if (done) return;
    platform::MachineConfig config = platform::DemoConfig();   // real clock, speed 1
    tarvinox::ResetEverything(config);
    tarvinox::CalibratedDelay(10);
    done = true;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void BM_CalibratedDelay(benchmark::State& state) {
    Calibrate();
    const auto ms = static_cast<int16_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        const double start = Now();
        tarvinox::CalibratedDelay(ms);
        total += Now() - start;
    }
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / (ms / 1000.0);
    state.counters["loopsPerMs"] = tarvinox::Detection().sLoopsPerMs;
}
BENCHMARK(BM_CalibratedDelay)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Three pauses of 500 ms and 34 register waits of 10 ms (10, 6, 11 and 7 in
// the probe order 2, 1, 4, 3): 1.84 s requested.
void BM_ScanDemoPc(benchmark::State& state) {
    Calibrate();
    general::TextList list(1, 4);
    double total = 0;
    for (auto _ : state) {
        const double start = Now();
        tarvinox::ScanDevices(list);
        total += Now() - start;
    }
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / 1.84;
}
BENCHMARK(BM_ScanDemoPc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
