#pragma once

// Heap allocations of a benchmark program, counted by the program's own malloc (operator new
// goes through it), so the engine itself carries no counter. Frees are not counted.

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

// Allocations made so far by every thread of the program.
uint64_t allocations();

// Counts the allocations of a stretch of frames and puts them on a benchmark's line as
// `allocs_per_frame`. With ARENA_ALLOC_STACKS=N in the environment it also keeps the call stacks
// of the first N allocations in the stretch and prints them, grouped, to standard error when the
// stretch ends: where a steady frame still allocates.
class FrameAllocations {
public:
    FrameAllocations();
    ~FrameAllocations();
    FrameAllocations(const FrameAllocations&) = delete;
    FrameAllocations& operator=(const FrameAllocations&) = delete;

    // Ends the stretch over `frames` frames and sets the counter.
    void report(benchmark::State& state, int64_t frames);

private:
    uint64_t start_;
    bool tracing_ = false;
};

}  // namespace bench
