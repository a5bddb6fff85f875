#!/usr/bin/env bash
# Plays the game window on the X server of DISPLAY as a player would with keys: waits for the
# window, prints its geometry ("geometry W H X Y"), presses each KEY a second after the one
# before and prints the geometry again, then quits the game as closing the window does (SDL
# turns SIGTERM into its quit event) and prints "exit CODE".
# usage: drive_window.sh BINARY DATA_DIR LOG [KEY...]
set -u
binary=$1
data=$2
log=$3
shift 3
"$binary" --data-dir "$data" play >"$log" 2>&1 &
game=$!
window=$(timeout 60 xdotool search --sync --name '^Shieldclimb$' | head -1)
if [ -z "$window" ]; then
  echo "no window"
  kill "$game"
  exit 1
fi
geometry() {
  local WIDTH HEIGHT X Y
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
  echo "geometry $WIDTH $HEIGHT $X $Y"
}
sleep 1
geometry
for key in "$@"; do
  xdotool key --window "$window" "$key"
  sleep 1
  geometry
done
kill -TERM "$game"
wait "$game"
echo "exit $?"
