// Launch to the New dialog, whole process: each iteration starts the probe (the real main
// window without the splash), waits until it reports the dialog on screen and has exited.
// The counter "in_process_ms" is the probe's own figure from its entry point.

#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>

static void BM_LaunchToNewDialog(benchmark::State& state)
{
    double inProcess = 0;
    for (auto _ : state) {
        QProcess probe;
        const auto start = std::chrono::steady_clock::now();
        probe.start(QStringLiteral(MBT_PROBE), {QStringLiteral("startup"), QStringLiteral(MBT_OUTPUT_DIR)});
        if (!probe.waitForReadyRead(10000)) {
            state.SkipWithError("the probe did not reach the New dialog");
            break;
        }
        const auto reached = std::chrono::steady_clock::now();
        inProcess += probe.readLine().trimmed().toDouble();
        probe.waitForFinished(10000);
        state.SetIterationTime(std::chrono::duration<double>(reached - start).count());
    }
    state.counters["in_process_ms"] = benchmark::Counter(inProcess, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToNewDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
