#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by ./run and ./test.
SHIELDCLIMB_PACKAGES=(
  cmake make g++ pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libbullet-dev libphysfs-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libcurl4-openssl-dev libepoxy-dev
  libstb-dev libglm-dev xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl-dev libgles-dev
  fonts-dejavu-core
  fonts-noto-cjk libfontconfig-dev zip libsqlite3-dev libssl-dev libgtest-dev libgmock-dev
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
