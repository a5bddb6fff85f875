#!/usr/bin/env bash
# Builds the libFuzzer programs of the "fuzz" preset (clang) and runs them.
#   tools/fuzz.sh                          every target for FUZZ_SECONDS (default 60) each
#   tools/fuzz.sh bundle -runs=1000000     one target with libFuzzer's own options
# Installs clang and libFuzzer (libclang-rt-14-dev) when they are missing. Each target grows a
# working corpus in build-fuzz/corpus/<target> from the committed seeds in fuzz/corpus/<target>;
# findings go to build-fuzz/findings/. Copy a finding into fuzz/crashes/<target>/ once it is
# fixed: the normal tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
SHIELDCLIMB_PACKAGES=(clang libclang-rt-14-dev cmake make pkg-config zip)
shieldclimb_install_deps
[ -f build-fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-4}" --target fuzz_all

# The libraries' own leaks are named in tools/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

targets=(level_document csv_table occupy_tables push_message input_script date bundle)
run_target() {
  local name=$1
  shift
  mkdir -p "build-fuzz/corpus/$name" build-fuzz/findings
  "build-fuzz/fuzz/fuzz_$name" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
    -artifact_prefix="build-fuzz/findings/${name}-" -print_final_stats=1 "$@"
}
if [ $# -gt 0 ]; then
  run_target "$@"
else
  for name in "${targets[@]}"; do
    run_target "$name" -max_total_time="${FUZZ_SECONDS:-60}"
  done
fi
