// A count of the heap allocations made while a counter is open, for tests that a piece of code
// allocates nothing. Only one counter counts at a time; allocations of other threads count too.
#pragma once

#include <cstddef>

namespace TestSupport {

class cAllocationCounter {
public:
    // Counting starts.
    cAllocationCounter();
    // Counting stops.
    ~cAllocationCounter();
    cAllocationCounter(const cAllocationCounter&) = delete;
    cAllocationCounter& operator=(const cAllocationCounter&) = delete;

    // Allocations since the counter was opened.
    std::size_t count() const;
};

} // namespace TestSupport
