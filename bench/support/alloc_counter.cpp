#include "bench/support/alloc_counter.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<uint64_t> g_count{0};

constexpr int kDepth = 20;
constexpr int kMaxStacks = 4096;

struct Stack {
    std::array<void*, kDepth> frames{};
    int depth = 0;
};

// Fixed storage: recording a stack must not allocate.
Stack g_stacks[kMaxStacks];
std::atomic<int> g_recorded{0};
std::atomic<int> g_wanted{0};
thread_local bool t_in_hook = false;

void note() {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_wanted.load(std::memory_order_relaxed) == 0 || t_in_hook) return;
    const int slot = g_recorded.fetch_add(1, std::memory_order_relaxed);
    if (slot >= g_wanted.load(std::memory_order_relaxed) || slot >= kMaxStacks) return;
    t_in_hook = true;
    g_stacks[slot].depth = backtrace(g_stacks[slot].frames.data(), kDepth);
    t_in_hook = false;
}

bool same(const Stack& a, const Stack& b) {
    return a.depth == b.depth && std::equal(a.frames.begin(), a.frames.begin() + a.depth, b.frames.begin());
}

void print_stacks(int count) {
    static bool taken[kMaxStacks];
    std::fill(std::begin(taken), std::end(taken), false);
    std::fprintf(stderr, "---- allocation stacks: %d recorded ----\n", count);
    for (int i = 0; i < count; ++i) {
        if (taken[i]) continue;
        int same_count = 0;
        for (int j = i; j < count; ++j)
            if (!taken[j] && same(g_stacks[i], g_stacks[j])) {
                taken[j] = true;
                ++same_count;
            }
        std::fprintf(stderr, "== %d x\n", same_count);
        std::fflush(stderr);
        // Skips the counter's own frames.
        const int skip = std::min(2, g_stacks[i].depth);
        backtrace_symbols_fd(g_stacks[i].frames.data() + skip, g_stacks[i].depth - skip, STDERR_FILENO);
    }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    note();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    note();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

namespace bench {

uint64_t allocations() { return g_count.load(std::memory_order_relaxed); }

FrameAllocations::FrameAllocations() {
    if (const char* wanted = std::getenv("ARENA_ALLOC_STACKS")) {
        // The first backtrace loads the unwinder, which allocates: do it before the stretch.
        void* warm[2];
        backtrace(warm, 2);
        g_recorded.store(0);
        g_wanted.store(std::max(0, std::min(kMaxStacks, std::atoi(wanted))));
        tracing_ = true;
    }
    start_ = allocations();
}

FrameAllocations::~FrameAllocations() {
    if (tracing_) g_wanted.store(0);
}

void FrameAllocations::report(benchmark::State& state, int64_t frames) {
    const uint64_t made = allocations() - start_;
    if (tracing_) {
        const int recorded = std::min(g_recorded.load(), g_wanted.load());
        g_wanted.store(0);
        tracing_ = false;
        print_stacks(recorded);
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(std::max<int64_t>(frames, 1)));
}

}  // namespace bench
