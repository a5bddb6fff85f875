// The libFuzzer entry of one target, chosen at build time by SHIELDCLIMB_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "fuzz/fuzz_targets.h"

namespace {
sc::fuzz::Target g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input is logged by the readers; the fuzzer only needs their verdicts.
    spdlog::set_level(spdlog::level::off);
    g_target = sc::fuzz::FindTarget(SHIELDCLIMB_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target named %s\n", SHIELDCLIMB_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return g_target(data, size);
}
