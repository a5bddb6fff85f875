/*
 * Times reads and writes of the preference stores on a real folder. Each benchmark owns a
 * BenchStores, which opens the global stores on a new temporary folder and closes and deletes them
 * at the end, so two must not be alive at once. One iteration is a batch of 1000 or 10000 calls,
 * and the item count turns that into a rate per call.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/prefs.h"

namespace {

namespace fs = std::filesystem;

// The stores live in a fresh folder on the same disk the game would use (SC_BENCH_DIR or
// the system temp folder), so the commit cost includes the real sync to disk.
class BenchStores {
  public:
    // An SC_BENCH_DIR that is set but empty counts as unset. mkdtemp replaces the X's in place,
    // which is why it gets the string's own buffer and the folder name is read back from it.
    BenchStores() {
        const char* base = std::getenv("SC_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "sc-prefs-XXXXXX";
        dir_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path{};
        sc::Prefs::Open(dir_);
        for (int i = 0; i < kKeys; ++i) sc::Prefs::Secure().SetInt(Key(i), i);
    }
    // The stores are closed before their folder goes. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~BenchStores() {
        sc::Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string Key(int i) { return "iCastleLevel_" + std::to_string(i); }
    static constexpr int kKeys = 64;

  private:
    fs::path dir_;
};

void SecureReads10000(benchmark::State& state) {
    BenchStores stores;
    std::vector<std::string> keys;
    // Keys are built beforehand so that the timed loop measures lookups and not string building.
    for (int i = 0; i < BenchStores::kKeys; ++i) keys.push_back(BenchStores::Key(i));
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 10000; ++i)
            sum += sc::Prefs::Secure().GetInt(keys[static_cast<std::size_t>(i) % keys.size()]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(SecureReads10000)->Unit(benchmark::kMillisecond);

void SecureWrites1000(benchmark::State& state) {
    BenchStores stores;
    int value = 0;
    for (auto _ : state) {
        // The rising value makes every write a real change. 1000 writes over 64 keys touch each
        // key 15 or 16 times.
        for (int i = 0; i < 1000; ++i)
            sc::Prefs::Secure().SetInt(BenchStores::Key(i % BenchStores::kKeys), ++value);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
// The count is fixed at three batches, 3000 writes, instead of letting the library choose it.
BENCHMARK(SecureWrites1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainReads10000(benchmark::State& state) {
    BenchStores stores;
    sc::Prefs::Plain().SetInt("Toggle_Sound", 1);
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 10000; ++i) sum += sc::Prefs::Plain().GetInt("Toggle_Sound");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PlainReads10000)->Unit(benchmark::kMillisecond);

}  // namespace
