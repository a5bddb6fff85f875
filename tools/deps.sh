#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by ./run and ./test.
SHIELDCLIMB_PACKAGES=(
  cmake make g++ pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libbullet-dev libphysfs-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libcurl4-openssl-dev libepoxy-dev
  libstb-dev libglm-dev xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl-dev libgles-dev
  fonts-dejavu-core
  fonts-noto-cjk libfontconfig-dev zip libsqlite3-dev sqlite3 nettle-dev libgtest-dev libgmock-dev
  libbenchmark-dev
  dpkg-dev desktop-file-utils appstream git
)

shieldclimb_install_deps() {
  local missing=()
  local pkg
  for pkg in "${SHIELDCLIMB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo_cmd=(sudo)
    else
      echo "error: packages are missing (${missing[*]}) and this user can neither install them" \
           "as root nor through sudo; install them and run again." >&2
      return 1
    fi
  fi
  "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" || {
      echo "error: apt-get could not install: ${missing[*]}" >&2
      return 1
    }
}

shieldclimb_build() {
  local preset=${1:-debug}
  local dir=build
  [ "$preset" = "debug" ] || dir="build-$preset"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null || return 1
  fi
  # The build preset names what to build (the thread sanitizer build makes the threaded tests only).
  cmake --build --preset "$preset" -j "$(nproc)"
}

# Builds only the game's program (with its assets) in build/, printing one progress line; the
# whole log goes to build/game-build.log and its end is shown when the build fails.
shieldclimb_build_game() {
  local dir=build
  local log=$dir/game-build.log
  mkdir -p "$dir"
  : >"$log"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake --preset debug >"$log" 2>&1 || { tail -n 40 "$log" >&2; return 1; }
  fi
  local status=0
  cmake --build "$dir" --target shieldclimb -j "$(nproc)" >>"$log" 2>&1 &
  local build=$!
  if [ -t 1 ]; then
    while kill -0 "$build" 2>/dev/null; do
      printf '\rBuilding the game: %s ' \
        "$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -n 1 | tr -d '[] ')"
      sleep 1
    done
  else
    echo "Building the game (the log is in $log)"
  fi
  wait "$build" || status=$?
  if [ "$status" -ne 0 ]; then
    [ -t 1 ] && echo
    echo "The build failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return "$status"
  fi
  [ -t 1 ] && printf '\rBuilding the game: done \n'
  return 0
}
