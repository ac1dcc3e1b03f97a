#pragma once
// Counts heap allocations made through operator new while a counter lives (this test binary
// replaces the global operator new).

#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;
};
