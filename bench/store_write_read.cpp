// Save store cost per call from gameplay code: each file-backed save is a committed, synced write.

#include <benchmark/benchmark.h>
#include <stdlib.h>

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

void BM_SaveInt32File(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the store goes away before its
    // directory is deleted.
    ScratchDir dir;
    SaveStore store(dir.path());
    std::int32_t coins = 0;
    // The counter rises before each save, so no save repeats the value already stored.
    for (auto _ : state) benchmark::DoNotOptimize(store.save("coins", ++coins));
}
BENCHMARK(BM_SaveInt32File);

void BM_SaveLoadInt32File(benchmark::State& state) {
    ScratchDir dir;
    SaveStore store(dir.path());
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.save("coins", ++coins);
        benchmark::DoNotOptimize(store.load("coins", 0));
    }
}
BENCHMARK(BM_SaveLoadInt32File);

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
    // Keys are built and saved before timing, so the loop below measures loads alone.
    std::vector<std::string> keys;
    for (std::int32_t i = 0; i < 1000; ++i) {
        keys.push_back("item" + std::to_string(i) + "_level");
        store.save(keys.back(), i);
    }
    for (auto _ : state) {
        // Each saved value is its index, so a full pass over the 1000 keys adds up to 499500.
        // Using the sum keeps the loads from being optimised away.
        std::int64_t sum = 0;
        for (const std::string& key : keys) sum += store.load(key, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_Load1000KeysFile);

}  // namespace

BENCHMARK_MAIN();
