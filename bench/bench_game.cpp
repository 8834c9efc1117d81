// The game as a player runs it, measured on the velk executable beside this program:
//   StartToFirstFrame      process start to the first frame shown in a window
//   IdleMainDialog         CPU share while the main dialog waits (the window redraws nothing)
//   ResidentMemoryInPlay   resident memory of a window playing (autoplay at a visible pace)
//   HeadlessAutoplay       levels cleared per minute of CPU by headless autoplay on the shipped levels,
//                          lost levels beside them
// The window figures need a display: run under xvfb-run -a -s '-screen 0 1280x720x24'.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string VelkPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "velk").string();
}

// A running velk with its standard error (the log) on a pipe.
struct Child {
    pid_t pid = -1;
    int err = -1;
    std::string seen;

    // captureLog false: the log goes nowhere (nobody would read it, and a full pipe would stall the game).
    explicit Child(const std::vector<std::string>& args, bool captureLog = true) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            if (captureLog)
                ::dup2(fds[1], 2);
            else if (null >= 0)
                ::dup2(null, 2);
            if (null >= 0) ::dup2(null, 1);
            ::close(fds[0]);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        err = fds[0];
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        if (err >= 0) ::close(err);
    }
    // Reads the log until the text appears; false on end of output or time-out.
    bool WaitFor(const std::string& text, double seconds) {
        const auto end =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (seen.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{err, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(err, buf, sizeof buf);
            if (n <= 0) return false;
            seen.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // User and system CPU seconds so far.
    double CpuSeconds() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(stat.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    double ResidentMegabytes() const {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("needs a display: run under xvfb-run -a -s '-screen 0 1280x720x24'");
    return false;
}

constexpr const char* kFirstFrame = "Screen: first frame shown";

void StartToFirstFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        Support::TempFolder dir;
        const auto start = Clock::now();
        Child velk({VelkPath(), "--size", "1280x720", "--data-dir", dir.Path()});
        if (!velk.WaitFor(kFirstFrame, 10)) {
            state.SkipWithError("no first frame within 10 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void IdleMainDialog(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        Support::TempFolder dir;
        Child velk({VelkPath(), "--size", "1280x720", "--data-dir", dir.Path()});
        if (!velk.WaitFor(kFirstFrame, 10)) {
            state.SkipWithError("no first frame within 10 s");
            return;
        }
        // Past the start-up wait and the dialog's opening: the main dialog waits for the player.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double cpu0 = velk.CpuSeconds();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["cpu_percent"] = 100.0 * (velk.CpuSeconds() - cpu0) / wall;
        state.SetIterationTime(wall);
    }
}
BENCHMARK(IdleMainDialog)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void ResidentMemoryInPlay(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        Support::TempFolder dir;
        Child velk({VelkPath(), "--size", "1280x720", "--autoplay", "--data-dir", dir.Path()});
        if (!velk.WaitFor(kFirstFrame, 10)) {
            state.SkipWithError("no first frame within 10 s");
            return;
        }
        // Start-up, the new game's interstitial and a stretch of play.
        std::this_thread::sleep_for(std::chrono::seconds(15));
        state.counters["rss_mb"] = velk.ResidentMegabytes();
        state.SetIterationTime(15);
    }
}
BENCHMARK(ResidentMemoryInPlay)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Whether this velk takes --offers (autoplay accepting the game's offers of more time or swaps).
bool TakesOffers() {
    const std::string command = "'" + VelkPath() + "' --help 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    std::string text;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    ::pclose(p);
    return text.find("--offers") != std::string::npos;
}

// Levels per minute of CPU (the process's own user + system time, so other load on the machine
// counts little), with lost levels counted beside the cleared ones: a lost level is played again.
void HeadlessAutoplay(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    std::vector<std::string> args{VelkPath(), "--headless", "--autoplay", "--levels", std::to_string(levels),
                                  "--seed",   "1"};
    const bool offers = TakesOffers();
    if (offers) args.insert(args.end(), {"--offers", "accept"});
    for (auto _ : state) {
        Support::TempFolder dir;
        const std::string out = dir.Path() + "/autoplay.txt";
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", dir.Path() + "/data"});
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_WRONLY);
            if (fd >= 0) ::dup2(fd, 1);
            if (null >= 0) ::dup2(null, 2);
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        // A run that loses the same level over and over never ends by itself.
        while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (Clock::now() - start > std::chrono::seconds(300)) {
                ::kill(pid, SIGKILL);
                ::wait4(pid, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu =
            usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
        int cleared = 0, lost = 0;
        std::ifstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" cleared") != std::string::npos) ++cleared;
            if (line.find("level lost") != std::string::npos) ++lost;
        }
        state.counters["cleared"] = cleared;
        state.counters["lost"] = lost;
        state.counters["levels_per_cpu_minute"] = cpu > 0 ? cleared * 60.0 / cpu : 0;
        state.counters["levels_per_minute"] = cleared * 60.0 / seconds;
        state.SetLabel(offers ? "offers accepted" : "this velk has no --offers: offers declined");
        state.SetIterationTime(seconds);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("autoplay did not end well (stuck, or killed after 300 s)");
            return;
        }
    }
}
BENCHMARK(HeadlessAutoplay)->Arg(20)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
