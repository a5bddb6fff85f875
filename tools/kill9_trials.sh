#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of what stores progress and checks what the
# data folder holds afterwards: always a whole state, never half of one, never a broken store.
#  - a clear (`sim` on stage 3): the stage before with its coins, or the next stage with the
#    reward paid once;
#  - the prize wheel (`sim` on stage 20, whose clear spins the roulette): before the claim the
#    stage stays and the coins grow by whole prizes only, never past what the run pays; after
#    it the next stage with every coin of the run;
#  - a revive (`sim` on stage 25 dying after its first kill, revived by a video, then over):
#    nothing of the stage or the coins changes;
#  - a tax collect and a castle upgrade on the occupy map (the kill trials of
#    build/tests/occupy_scene_tests, each trial a child process killed at a random moment):
#    the coins with the tax timer's restart, the price with the new level and its population.
#   tools/kill9_trials.sh [TRIALS] [BINARY]       (default 100 trials each, build/shieldclimb)
# Needs the sqlite3 command-line shell (installed by tools/deps.sh) to read the store.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-100}
binary=${2:-build/shieldclimb}
occupy_tests=$(dirname "$binary")/tests/occupy_scene_tests
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

stored() {  # prints "stage coins" as stored in folder $1
  sqlite3 "$1/prefs.sqlite3" \
    "SELECT coalesce((SELECT value FROM secure_prefs WHERE key = 'Stage'), '1') || ' ' ||
            coalesce((SELECT value FROM secure_prefs WHERE key = 'Coin'), '0')"
}

# A pristine folder at stage $2 in $1 (a run that ends at once stores it).
pristine() {
  "$binary" --data-dir "$1" sim --stage "$2" --input release --max-seconds 1 >/dev/null 2>&1 || true
  sqlite3 "$1/prefs.sqlite3" "SELECT 1" >/dev/null
}

# run_trials NAME STAGE CHECK SIM-ARGUMENTS...: kills `sim` on a copy of a pristine folder at
# STAGE, TRIALS times, at a random moment within the reference run's length; CHECK is called
# with what the store holds and says whether it is whole.
run_trials() {
  local name=$1 stage=$2 check=$3
  shift 3
  pristine "$work/$name-pristine" "$stage"
  cp -r "$work/$name-pristine" "$work/$name-reference"
  "$binary" --data-dir "$work/$name-reference" sim "$@" --json 2>/dev/null >"$work/$name.json" || true
  reward=$(sed -E 's/.*"reward":([0-9]+).*/\1/' "$work/$name.json")
  final=$(stored "$work/$name-reference")
  echo "$name reference: stage $stage -> '$final', reward $reward"
  local bad=0 i got
  for ((i = 1; i <= trials; i++)); do
    rm -rf "$work/trial"
    cp -r "$work/$name-pristine" "$work/trial"
    "$binary" --data-dir "$work/trial" sim "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "0.$((RANDOM % 90 + 5))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    got=$(stored "$work/trial" || echo "unreadable")
    if ! "$check" "$stage" "$got"; then
      echo "$name trial $i: store holds '$got' (reference '$stage 0' -> '$final')" >&2
      bad=$((bad + 1))
    fi
  done
  echo "$name: $trials kill -9 trials, $bad with an inconsistent store"
  [ "$bad" -eq 0 ] || failed=1
}

clear_is_whole() {  # the stage before with no coins, or exactly what the reference stored
  [ "$2" = "$1 0" ] || [ "$2" = "$final" ]
}

wheel_is_whole() {  # before the claim: the stage stays, prizes only; after: everything
  [ "$2" = "$final" ] && return 0
  local stage=${2% *} coins=${2#* }
  [ "$stage" = "$1" ] && [ "$coins" -ge 0 ] && [ "$coins" -le $((${final#* } - reward)) ]
}

revive_changes_nothing() {
  [ "$2" = "$1 0" ] && [ "$final" = "$1 0" ]
}

run_trials clear 3 clear_is_whole --input bot --seed 11
run_trials wheel 20 wheel_is_whole --input bot --seed 11
run_trials revive 25 revive_changes_nothing --input first-kill --seed 11
grep -q '"revived":true' "$work/revive.json" || {
  echo "the revive reference run was not revived: $(cat "$work/revive.json")" >&2
  failed=1
}

if [ -x "$occupy_tests" ]; then
  echo "tax collect and castle upgrade: $trials kill -9 trials ($occupy_tests)"
  SC_OCCUPY_KILL_TRIALS=$trials "$occupy_tests" \
    --gtest_filter='OccupyKillTrials.*' --gtest_brief=1 2>/dev/null | grep -E "killed after|FAILED|PASSED" || failed=1
else
  echo "no $occupy_tests: build the tests first for the occupy trials" >&2
  failed=1
fi
[ "$failed" -eq 0 ]
