#include "app/FrameStats.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

void FrameStats::FrameDone() {
    auto now = std::chrono::steady_clock::now();
    if (firstFrameAt < 0)
        firstFrameAt = SecondsSinceStart();
    else
        frameSeconds.push_back(std::chrono::duration<float>(now - last).count());
    last = now;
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
    std::vector<float> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::ostringstream out;
    out << "{\"windowed\":" << (windowed ? "true" : "false") << ",\"frames\":" << frameSeconds.size() + 1
        << ",\"median_fps\":" << (median > 0 ? 1.0 / median : 0) << ",\"first_frame_s\":" << firstFrameAt
        << ",\"rss_mib\":" << ResidentKiB() / 1024.0 << "}";
    return out.str();
}
