#pragma once
// Frame rate, time to the first frame and resident memory of a run, for the benchmarks.

#include <chrono>
#include <string>
#include <vector>

class FrameStats {
public:
    // Call once each frame is done.
    void FrameDone();
    // One JSON line: frames, median frame rate, seconds to the first frame, resident memory.
    std::string Json(bool windowed) const;

    // Seconds since the process started (loading the program counts too).
    static double SecondsSinceStart();
    // Resident memory of this process in KiB; -1 when it cannot be read.
    static long ResidentKiB();

private:
    std::vector<float> frameSeconds;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double firstFrameAt = -1; // seconds since the process started
};
