// Save store costs on a file store, as gameplay code meets them: the game thread's time per save
// and per frame of saves, and beside it what the writer thread's commit of a frame costs.
//
// Counters: save_p50_us and save_p99_us (one save, game thread), frame20_us and frame20_p99_us
// (a frame of 20 saves with its end, game thread; mean and p99), commit_us (a frame of 20 saves
// until it is on disk, wall time).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using Clock = std::chrono::steady_clock;

// Owns a fresh directory for one benchmark run and removes it with everything inside at the end of
// the scope.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable string.
        // path_ is set only once the directory exists.
        std::string pattern = (fs::temp_directory_path() / "arena-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor:
        // a failed removal is ignored.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same directory a second time, possibly while the other owner still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0.0;
    const auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// A frame's worth of saves as a shop purchase and a level clear make them: levels, prices, flags,
// a name, a list and a stamp.
class FrameOfSaves {
public:
    FrameOfSaves() {
        for (int i = 0; i < 12; ++i) ints_.push_back("item" + std::to_string(i) + "_level");
        for (int i = 0; i < 4; ++i) flags_.push_back("levelID_" + std::to_string(i));
    }
    void save(SaveStore& store, std::int32_t n) const {
        for (const std::string& key : ints_) store.save(key, n);
        for (const std::string& key : flags_) store.save(key, (n & 1) == 0);
        store.save("PlayerName", "Guest");
        store.save("Country", "Norway");
        store.save("CurrentEquipment", engine::TextList{"Sword", "Shield"});
        store.save("LastActionTime", std::int64_t{1'700'000'000'000} + n);
    }

private:
    std::vector<std::string> ints_;
    std::vector<std::string> flags_;
};

void BM_SaveInt32File(benchmark::State& state) {
    engine::log::set_console(false);
    ScratchDir dir;
    SaveStore store(dir.path());
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 24)));
    std::int32_t coins = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store.save("coins", ++coins);
        us.push_back(micros(Clock::now() - start));
        store.end_frame();
    }
    state.counters["save_p50_us"] = percentile(us, 0.50);
    state.counters["save_p99_us"] = percentile(us, 0.99);
}
BENCHMARK(BM_SaveInt32File);

void BM_Frame20SavesFile(benchmark::State& state) {
    engine::log::set_console(false);
    ScratchDir dir;
    SaveStore store(dir.path());
    const FrameOfSaves frame;
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 24)));
    std::int32_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame.save(store, ++n);
        store.end_frame();
        us.push_back(micros(Clock::now() - start));
    }
    double sum = 0.0;
    for (const double u : us) sum += u;
    state.counters["frame20_us"] = us.empty() ? 0.0 : sum / static_cast<double>(us.size());
    state.counters["frame20_p99_us"] = percentile(us, 0.99);
}
BENCHMARK(BM_Frame20SavesFile);

// What the writer thread spends on a frame: its commit, synced, waited for.
void BM_Frame20CommitFile(benchmark::State& state) {
    engine::log::set_console(false);
    ScratchDir dir;
    SaveStore store(dir.path());
    const FrameOfSaves frame;
    std::int32_t n = 0;
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        frame.save(store, ++n);
        store.flush();
        total += Clock::now() - start;
    }
    state.counters["commit_us"] =
        micros(total) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_Frame20CommitFile)->UseRealTime();

void BM_SaveLoadInt32Memory(benchmark::State& state) {
    // Same loop as the file version without a directory, so the difference between the two is the
    // cost of the file.
    SaveStore store = SaveStore::in_memory();
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.save("coins", ++coins);
        benchmark::DoNotOptimize(store.load("coins", 0));
    }
}
BENCHMARK(BM_SaveLoadInt32Memory);

// A scene start that reads every saved level, price and stock.
void BM_Load1000KeysFile(benchmark::State& state) {
    ScratchDir dir;
    SaveStore store(dir.path());
    std::vector<std::string> keys;
    for (std::int32_t i = 0; i < 1000; ++i) {
        keys.push_back("item" + std::to_string(i) + "_level");
        store.save(keys.back(), i);
    }
    store.flush();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& key : keys) sum += store.load(key, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_Load1000KeysFile);

}  // namespace

BENCHMARK_MAIN();
