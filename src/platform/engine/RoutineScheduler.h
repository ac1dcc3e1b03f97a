#pragma once
// Every started routine and when it wakes.
//
// Start runs a routine at once up to its first wait. Each Resume pass then wakes the routines
// whose wait it answers:
//  - FixedStep, after each physics step: routines waiting for a fixed step;
//  - NextFrame, after the updates: next-frame waits, scaled and real-time waits that are due,
//    and wait-until whose condition holds; never in the frame the wait began;
//  - EndOfFrame, after rendering: routines waiting for the end of the frame.
// A routine whose owner is gone is dropped, at the latest by the pass it waits for. Stopped and
// finished routines keep their slot until Compact, at the end of the frame. A routine started
// during a pass has run to its first wait and is not resumed again by that pass. A pass that
// no routine waits for costs nothing: the scheduler counts the routines waiting for each.

#include "platform/engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Component;
struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // None, logged, when the owner is missing, destroyed or inactive.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(Component* owner, RoutineId id);
    void StopAll(Component* owner);
    size_t RunningCount() const;

    // The quick checks stay inline: most passes have no routine to look at.
    void Resume(WaitKind pass) {
        if (waiting[PassOf(pass)] > 0) ResumeAll(pass);
    }
    void Compact() {
        if (ended > 0) RemoveEnded();
    }
    // Ends every routine at once (engine teardown).
    void Clear();

private:
    struct Record;
    // The pass that answers a wait: 0 fixed step, 1 next frame (every timed or conditional wait
    // too), 2 end of frame.
    static size_t PassOf(WaitKind kind) {
        return kind == WaitKind::FixedStep ? 0 : kind == WaitKind::EndOfFrame ? 2 : 1;
    }
    bool Step(Record& r);
    void Cancel(Record& r);
    void ResumeAll(WaitKind pass);
    void RemoveEnded();

    const TimeState& time;
    std::vector<std::unique_ptr<Record>> records;
    size_t waiting[3] = {}; // routines at rest waiting for each pass
    size_t ended = 0;       // stopped or finished routines still holding a slot
    uint64_t nextId = 1;
};
