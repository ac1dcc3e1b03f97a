// Preference store speed. Goals: a committed write, add or two-write transaction (file in a
// temporary folder) at a median of at most 20 us, a read from memory at most 50 ns, the
// once-a-frame look for another copy's changes at most 5 us when there are none.
// The write benchmarks time every write on its own and report the median (p50_us) and the
// 99th percentile (p99_us) besides Google Benchmark's mean.

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "pr-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDirectory() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Keys shaped like the game's: short names and vehicle-name families.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys = {"Currency",    "HighScore", "SelectedModeIndex", "TotalPlayedCount",
                                     "MusicVolume", "FXVolume",  "QualityLevel",      "ControllerType"};
    for (int bike = 0; bike < 12; ++bike) {
        for (const char* field : {"Owned", "SpeedLevel", "HandlingLevel", "BrakeLevel", "BodyColor", "NOS"})
            keys.push_back("SportsBike" + std::to_string(bike) + field);
    }
    return keys;
}

std::unique_ptr<PreferenceStore> OpenFilled(const BenchDirectory& dir, benchmark::State& state) {
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.path);
    if (!opened.Ok()) {
        state.SkipWithError(opened.error.c_str());
        return nullptr;
    }
    int i = 0;
    for (const std::string& key : GameKeys())
        opened.store->SetInt(key, i++);
    return std::move(opened.store);
}

template <typename Write> void TimeEachWrite(benchmark::State& state, Write&& write) {
    BenchDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenFilled(dir, state);
    if (!store) return;
    Log::Capture log;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int32_t n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(*store, ++n);
        auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (!log.Lines(Log::Channel::Error).empty()) state.SkipWithError("a write failed");
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
}

void BM_CommittedWriteInt(benchmark::State& state) {
    TimeEachWrite(state, [](PreferenceStore& store, int32_t n) { store.SetInt("Currency", n); });
}
BENCHMARK(BM_CommittedWriteInt)->Unit(benchmark::kMicrosecond);

void BM_CommittedWriteFloat(benchmark::State& state) {
    TimeEachWrite(state,
                  [](PreferenceStore& store, int32_t n) { store.SetFloat("MusicVolume", n * 0.001f); });
}
BENCHMARK(BM_CommittedWriteFloat)->Unit(benchmark::kMicrosecond);

void BM_CommittedWriteString(benchmark::State& state) {
    TimeEachWrite(state, [](PreferenceStore& store, int32_t n) {
        store.SetString("SportsBike3BodyColor", n % 2 ? "RGBA(1.000, 0.000, 0.000, 1.000)" : "Blue");
    });
}
BENCHMARK(BM_CommittedWriteString)->Unit(benchmark::kMicrosecond);

// A different key each time, as the garage writes ownership and upgrade keys.
void BM_CommittedWriteManyKeys(benchmark::State& state) {
    const std::vector<std::string> keys = GameKeys();
    TimeEachWrite(state, [&](PreferenceStore& store, int32_t n) { store.SetInt(keys[n % keys.size()], n); });
}
BENCHMARK(BM_CommittedWriteManyKeys)->Unit(benchmark::kMicrosecond);

// Coins added as the game adds them: a read-modify-write under the file's write lock.
void BM_CommittedAddInt(benchmark::State& state) {
    TimeEachWrite(state, [](PreferenceStore& store, int32_t) { store.AddInt("Currency", 1); });
}
BENCHMARK(BM_CommittedAddInt)->Unit(benchmark::kMicrosecond);

// A garage purchase: the price leaves the balance and the item is granted, in one transaction.
void BM_CommittedPurchase(benchmark::State& state) {
    const std::vector<std::string> keys = GameKeys();
    TimeEachWrite(state, [&](PreferenceStore& store, int32_t n) {
        store.Transaction([&](StoreTransaction& t) {
            t.AddInt("Currency", -1);
            t.SetInt(keys[n % keys.size()], 1);
        });
    });
}
BENCHMARK(BM_CommittedPurchase)->Unit(benchmark::kMicrosecond);

// The look the game takes once per frame, when no other copy saved anything.
void BM_RefreshNothingNew(benchmark::State& state) {
    BenchDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenFilled(dir, state);
    if (!store) return;
    for (auto _ : state)
        store->Refresh();
}
BENCHMARK(BM_RefreshNothingNew)->Unit(benchmark::kMicrosecond);

// The look after another copy saved one value: the store reads the file again.
void BM_RefreshAfterAnotherCopySaved(benchmark::State& state) {
    BenchDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenFilled(dir, state);
    if (!store) return;
    PreferenceStore::OpenResult other = PreferenceStore::Open(dir.path);
    if (!other.Ok()) return state.SkipWithError(other.error.c_str());
    int32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.store->SetInt("HighScore", ++n);
        state.ResumeTiming();
        store->Refresh();
    }
    if (store->GetInt("HighScore") != n) state.SkipWithError("the change was not read");
}
BENCHMARK(BM_RefreshAfterAnotherCopySaved)->Unit(benchmark::kMicrosecond);

// Reads one key of a filled store over and over.
void TimeIntReads(benchmark::State& state, std::string_view key) {
    BenchDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenFilled(dir, state);
    if (!store) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(key));
}

void BM_ReadInt(benchmark::State& state) {
    TimeIntReads(state, "Currency");
}
BENCHMARK(BM_ReadInt);

void BM_ReadIntFamilyKey(benchmark::State& state) {
    TimeIntReads(state, "SportsBike11HandlingLevel");
}
BENCHMARK(BM_ReadIntFamilyKey);

void BM_ReadAbsentKey(benchmark::State& state) {
    TimeIntReads(state, "SportsBike99Owned");
}
BENCHMARK(BM_ReadAbsentKey);

void BM_ReadString(benchmark::State& state) {
    BenchDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenFilled(dir, state);
    if (!store) return;
    store->SetString("SportsBike3BodyColor", "Blue");
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString("SportsBike3BodyColor"));
}
BENCHMARK(BM_ReadString);

} // namespace
