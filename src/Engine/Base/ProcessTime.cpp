#include "Engine/Base/ProcessTime.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {

const auto g_loaded = std::chrono::steady_clock::now();

#if defined(__linux__)
// Field 22 of /proc/self/stat: the start time in clock ticks since boot. The command name
// (field 2) may hold spaces and brackets, so fields are counted after its last ')'.
bool StartTicks(unsigned long long& ticks) {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(rest >> field)) return false;
    try {
        ticks = std::stoull(field);
    } catch (...) {
        return false;
    }
    return true;
}
#endif

} // namespace

double ProcessTime::MillisecondsSinceStart() {
#if defined(__linux__)
    unsigned long long ticks = 0;
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (perSecond > 0 && StartTicks(ticks) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double ms = (now.tv_sec + now.tv_nsec / 1e9 - static_cast<double>(ticks) / perSecond) * 1000.0;
        if (ms >= 0) return ms;
    }
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_loaded).count();
}

} // namespace Engine
