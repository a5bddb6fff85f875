#!/usr/bin/env bash
# Kills `shieldclimb sim` with SIGKILL at random moments of a stage it clears and checks what
# the data folder holds afterwards: the stage before the clear with its coins, or the next
# stage with the reward paid once; never one without the other, never a broken store.
#   tools/kill9_trials.sh [TRIALS] [BINARY]       (default 100 trials, build/shieldclimb)
# Needs the sqlite3 command-line shell to read the store.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-100}
binary=${2:-build/shieldclimb}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=3

stored() {  # prints "stage coins" as stored in folder $1
  sqlite3 "$1/prefs.sqlite3" \
    "SELECT (SELECT value FROM secure_prefs WHERE key = 'Stage') || ' ' ||
            coalesce((SELECT value FROM secure_prefs WHERE key = 'Coin'), '0')"
}

# A pristine folder at stage 3 (a run that ends at once stores it), and the reward a full run
# pays from there.
"$binary" --data-dir "$work/pristine" sim --stage "$stage" --input release --max-seconds 1 \
  >/dev/null 2>&1
sqlite3 "$work/pristine/prefs.sqlite3" "SELECT 1" >/dev/null
cp -r "$work/pristine" "$work/reference"
"$binary" --data-dir "$work/reference" sim --input bot --seed 11 --json 2>/dev/null \
  >"$work/reference.json"
reward=$(sed -E 's/.*"reward":([0-9]+).*/\1/' "$work/reference.json")
before="$stage 0"
after="$((stage + 1)) $reward"
[ "$(stored "$work/reference")" = "$after" ] || {
  echo "reference run stored '$(stored "$work/reference")', expected '$after'" >&2
  exit 1
}
echo "reference: stage $stage -> $((stage + 1)), reward $reward"

bad=0
for ((i = 1; i <= trials; i++)); do
  rm -rf "$work/trial"
  cp -r "$work/pristine" "$work/trial"
  "$binary" --data-dir "$work/trial" sim --input bot --seed 11 >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 90 + 5))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  got=$(stored "$work/trial" || echo "unreadable")
  if [ "$got" != "$before" ] && [ "$got" != "$after" ]; then
    echo "trial $i: store holds '$got' (expected '$before' or '$after')" >&2
    bad=$((bad + 1))
  fi
done
echo "$trials kill -9 trials, $bad with an inconsistent store"
[ "$bad" -eq 0 ]
