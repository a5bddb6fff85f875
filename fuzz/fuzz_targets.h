#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sc::fuzz {

// The readers of everything the game takes from outside, each as a function of raw bytes.
// libFuzzer drives them in the fuzz preset; the normal tests replay the committed corpus and
// every input that once crashed through the same functions. A target returns 0, and stops
// the process (as a finding) when a reader breaks a promise it makes beyond not crashing.
using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;  // also the corpus folder: fuzz/corpus/<name>/
    Target run;
};

const std::vector<NamedTarget>& AllTargets();
Target FindTarget(std::string_view name);

}  // namespace sc::fuzz
