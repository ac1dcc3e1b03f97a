#pragma once
// The chain of nested routines of one started routine; the innermost runs. Engine-internal.

#include "platform/engine/Routine.h"

#include <vector>

struct RoutineStack {
    std::vector<Routine::Handle> frames;

    // The stack whose routine is running right now, if any.
    static RoutineStack*& Running() {
        static thread_local RoutineStack* running = nullptr;
        return running;
    }
    // Ends every routine of the chain.
    void Clear() {
        for (auto& h : frames)
            h.destroy();
        frames.clear();
    }
    ~RoutineStack() { Clear(); }
};
