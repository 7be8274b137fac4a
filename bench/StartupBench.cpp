// Launch time of the real program up to its shown main window, and the processor time it
// spends on the way, against a bare Qt window program started the same way; and the
// compaction of a data file holding 4 MiB.
#include "lifecycle/Startup.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace lumenar;

const std::string kPassword = "QWPLM-417-ZRD";

fs::path benchFolder()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("lumenar-bench-" + std::to_string(::getpid()));
        fs::create_directories(d / "config" / "Orvane");
        fs::create_directories(d / "program");
        std::ofstream(d / "config" / "Orvane" / "quarvex.conf") << "[Options]\nSHW=100\n";
        return d;
    }();
    return dir;
}

struct Launch {
    double seconds = -1;    // below zero: the program never got ready
    double cpuSeconds = -1; // user and system time of the program, all its threads
};

// Starts `exe`, waits for its ready file, and returns the time that took and the processor
// time the program used until then. The program is then asked to end and reaped outside
// the measured time, so its end is not counted.
Launch launch(const std::string& exe, const std::vector<std::string>& args)
{
    const fs::path dir = benchFolder();
    const fs::path ready = dir / "ready";
    fs::remove(ready);

    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                    "LUMENAR_READY_FILE=" + ready.string()};
    for (char** e = environ; *e; ++e) {
        std::string s(*e);
        if (s.rfind("QT_QPA_PLATFORM=", 0) != 0 && s.rfind("XDG_CONFIG_HOME=", 0) != 0)
            env.push_back(s);
    }
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvStore = {exe};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argvStore)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return {};
    // The child's own processor clock, read while it still runs: its figure after the exit
    // would add the clean end.
    clockid_t cpuClock{};
    const bool haveCpuClock = ::clock_getcpuclockid(pid, &cpuClock) == 0;
    // The ready file is a test hook: a build without it, or a program stopped at a question,
    // never writes it.
    while (!fs::exists(ready)) {
        if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(30)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Launch result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    timespec cpu{};
    if (haveCpuClock && ::clock_gettime(cpuClock, &cpu) == 0)
        result.cpuSeconds = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return result;
}

// The wall time of each launch is the benchmark's time; `cpu_ms` is the processor time of
// a launch, averaged over the iterations.
void timeLaunches(benchmark::State& state, const std::string& exe, const std::vector<std::string>& args,
                  const char* failure)
{
    double cpuSeconds = 0;
    for (auto _ : state) {
        const Launch l = launch(exe, args);
        if (l.seconds < 0) {
            state.SkipWithError(failure);
            return;
        }
        if (l.cpuSeconds < 0) {
            state.SkipWithError("cannot read the launched program's processor time");
            return;
        }
        state.SetIterationTime(l.seconds);
        cpuSeconds += l.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_LaunchLumenar(benchmark::State& state)
{
    const fs::path dir = benchFolder();
    const std::vector<std::string> args = {"--data-folder", (dir / "data").string(), "--program-folder",
                                           (dir / "program").string()};
#ifndef LUMENAR_TEST_HOOKS
    state.SkipWithError("needs a build with -DLUMENAR_TEST_HOOKS=ON (the bench preset)");
    return;
#endif
    launch(LUMENAR_EXE, args); // the first launch creates the data file
    timeLaunches(state, LUMENAR_EXE, args, "the program did not show its window within 30 s");
}
BENCHMARK(BM_LaunchLumenar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LaunchBareWindow(benchmark::State& state)
{
    timeLaunches(state, BARE_WINDOW_EXE, {}, "the bare window did not show within 30 s");
}
BENCHMARK(BM_LaunchBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the data file, the password's key derivation included: the share of the launch
// that the encryption costs.
void BM_OpenDataFile(benchmark::State& state)
{
    const fs::path dir = benchFolder() / "open";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!store::CreateDataFile(dir, kPassword, "1.0.1", "/").ok()) {
        state.SkipWithError("cannot create the data file");
        return;
    }
    for (auto _ : state) {
        auto db = store::Database::open(dir / std::string(store::kLiveFileName), kPassword);
        if (!db.ok())
            state.SkipWithError("cannot open");
    }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);

// Compaction of a data file that holds 4 MiB of rows, as start-up runs it.
void BM_Compact4MiB(benchmark::State& state)
{
    const fs::path dir = benchFolder() / "compact";
    fs::remove_all(dir);
    fs::create_directories(dir / "program");
    lifecycle::DataPaths paths{dir, dir / "program", "/"};
    if (!store::CreateDataFile(dir, kPassword, "1.0.1", "/").ok()) {
        state.SkipWithError("cannot create the data file");
        return;
    }
    {
        auto db = store::Database::open(paths.live(), kPassword);
        (void)db->execute("CREATE TABLE Ballast (b BLOB)");
        for (int i = 0; i < 64; ++i)
            (void)db->execute("INSERT INTO Ballast VALUES (randomblob(65536))");
    }
    for (auto _ : state) {
        if (!lifecycle::CompactDataFile(paths, kPassword).ok())
            state.SkipWithError("compaction failed");
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(paths.live())) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Compact4MiB)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
