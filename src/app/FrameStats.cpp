#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
// From a microsecond to ten seconds, each bin half a percent wider than the one before: about
// 3,200 bins. Shorter and longer frames count in the first and the last bin.
constexpr double ShortestSeconds = 1e-6;
constexpr double LongestSeconds = 10;
constexpr double BinRatio = 1.005;
const double LogRatio = std::log(BinRatio);
const size_t BinCount = static_cast<size_t>(std::ceil(std::log(LongestSeconds / ShortestSeconds) / LogRatio));
} // namespace

FrameStats::FrameStats(bool keepFrameTimes) : keep(keepFrameTimes) {
    if (keep) counts.assign(BinCount, 0);
}

void FrameStats::FrameDone() {
    ++frames;
    if (!keep) return;
    auto now = std::chrono::steady_clock::now();
    if (firstFrameAt < 0)
        firstFrameAt = SecondsSinceStart();
    else
        Add(std::chrono::duration<double>(now - last).count());
    last = now;
}

void FrameStats::Add(double seconds) {
    if (!keep || std::isnan(seconds)) return;
    double bin = seconds > ShortestSeconds ? std::floor(std::log(seconds / ShortestSeconds) / LogRatio) : 0;
    ++counts[static_cast<size_t>(std::min(bin, double(BinCount - 1)))];
    ++timed;
}

double FrameStats::MedianSeconds() const {
    if (timed == 0) return 0;
    // The bin of the frame time in the middle (the upper one of two), read at its centre.
    uint64_t seen = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        seen += counts[i];
        if (seen > timed / 2) return ShortestSeconds * std::exp((double(i) + 0.5) * LogRatio);
    }
    return 0;
}

double FrameStats::SecondsSinceStart() {
    // The process's start time from /proc, so that loading the program counts too.
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    size_t close = all.rfind(')');
    std::istringstream rest(close == std::string::npos ? "" : all.substr(close + 2));
    std::string field;
    for (int i = 0; i < 19 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    rest >> startTicks;
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

long FrameStats::ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::string FrameStats::Json(bool windowed) const {
    double median = MedianSeconds();
    std::ostringstream out;
    out << "{\"windowed\":" << (windowed ? "true" : "false") << ",\"frames\":" << frames
        << ",\"median_fps\":" << (median > 0 ? 1.0 / median : 0) << ",\"first_frame_s\":" << firstFrameAt
        << ",\"rss_mib\":" << ResidentKiB() / 1024.0 << "}";
    return out.str();
}
