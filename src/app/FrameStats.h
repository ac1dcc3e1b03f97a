#pragma once
// Frame rate, time to the first frame and resident memory of a run, for the benchmarks.
// Frame times go into a histogram of fixed size, so a run of any length holds the same memory;
// a run that does not ask for the figures keeps only the frame count.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class FrameStats {
public:
    // `keepFrameTimes`: measure the frames (--frame-stats); otherwise only count them.
    explicit FrameStats(bool keepFrameTimes);

    // Call once each frame is done: the first one marks the time to the first frame, every
    // later one adds the time since the one before.
    void FrameDone();
    // Adds one frame time in seconds (what FrameDone measures).
    void Add(double seconds);

    long Frames() const { return frames; }
    // The median frame time within a quarter of a percent; 0 before any frame time.
    double MedianSeconds() const;
    // One JSON line: frames, median frame rate, seconds to the first frame, resident memory.
    std::string Json(bool windowed) const;

    // Seconds since the process started (loading the program counts too).
    static double SecondsSinceStart();
    // Resident memory of this process in KiB; -1 when it cannot be read.
    static long ResidentKiB();

private:
    bool keep;
    long frames = 0;
    uint64_t timed = 0;           // frame times in the histogram
    std::vector<uint64_t> counts; // frame times by bin, the bins a fixed ratio apart
    std::chrono::steady_clock::time_point last;
    double firstFrameAt = -1; // seconds since the process started
};
